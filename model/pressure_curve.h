#pragma once
// How hard the pen must press for a given width: the curve a pen's pressure
// (0 .. 1) goes through before it becomes a radius. Soft pens reach their
// full range with a light touch and firm ones only when pressed hard; a
// curve evens that out for the hand.

#include <optional>
#include <string_view>

namespace penwick {

enum class PressureCurve {
    soft,          // a light touch already draws wide: sqrt(p)
    medium,        // the pressure as the pen reports it
    firm,          // only a hard press draws wide: p squared
    minimumWidth,  // never thinner than a quarter: 0.25 + 0.75 p
};

// The pressure through the curve. A pressure of 0 or less (the tip not
// touching) stays as it is under every curve, and 1 stays 1.
double curvedPressure(double pressure, PressureCurve curve);

// The curve's name in the settings ("soft", "medium", "firm",
// "minimumWidth"), and back; an unknown name is no curve.
std::string_view pressureCurveName(PressureCurve curve);
std::optional<PressureCurve> pressureCurveNamed(std::string_view name);

}  // namespace penwick
