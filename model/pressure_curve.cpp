/*
 * Applies the chosen pressure curve to a pen's pressure, and maps each curve to and from its
 * settings name through one table, so both directions always agree.
 */
#include "model/pressure_curve.h"

#include <cmath>

namespace penwick {

double curvedPressure(double pressure, PressureCurve curve) {
    // The negated test also passes NaN through unchanged.
    if (!(pressure > 0)) return pressure;
    switch (curve) {
        case PressureCurve::soft:
            return std::sqrt(pressure);
        case PressureCurve::firm:
            return pressure * pressure;
        case PressureCurve::minimumWidth:
            // At p = 0.01 this gives 0.2575, so a light touch already draws a quarter width.
            return 0.25 + 0.75 * pressure;
        case PressureCurve::medium:
            break;
    }
    return pressure;
}

namespace {
constexpr struct {
    PressureCurve curve;
    std::string_view name;
} kNames[] = {
    {PressureCurve::soft, "soft"},
    {PressureCurve::medium, "medium"},
    {PressureCurve::firm, "firm"},
    {PressureCurve::minimumWidth, "minimumWidth"},
};
}  // namespace

std::string_view pressureCurveName(PressureCurve curve) {
    for (const auto& n : kNames)
        if (n.curve == curve) return n.name;
    return "medium";
}

std::optional<PressureCurve> pressureCurveNamed(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.curve;
    return std::nullopt;
}

}  // namespace penwick
