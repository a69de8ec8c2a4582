/*
 * Turns the export tool's argument list into one ExportArguments record in a single pass: options
 * are read as they come, every other argument is kept as a file name, and the checks after the
 * loop pair the names with the options. The first problem found returns an Invalid record whose
 * error is a sentence for a person, and "--help" returns at once, ignoring whatever follows it.
 * parseSize is shared with other callers and reports failure without touching its outputs.
 */
#include "tools/export_arguments.h"

#include <utility>

#include "framework/text/path_names.h"

namespace penwick {

namespace {

// Decimal digits only, no sign, no leading "+", at most kMaxExportSide.
bool parseSide(const std::string& text, int& value) {
    // Five digits at most keeps v below 100000, so it cannot overflow before the range check.
    if (text.empty() || text.size() > 5) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // "0" and "8193" both fail here.
    if (v < 1 || v > kMaxExportSide) return false;
    value = v;
    return true;
}

// Only action and error are set; the other fields keep their defaults.
ExportArguments invalid(std::string why) {
    ExportArguments a;
    a.action = ExportArguments::Action::Invalid;
    a.error = std::move(why);
    return a;
}

}  // namespace

bool parseSize(const std::string& text, int& width, int& height) {
    // The first x or X splits the text: "10x20x30" leaves "20x30" for the height, which fails on
    // its 'x'.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    // Both sides are parsed before either output is written, so on failure the caller's width and
    // height are unchanged.
    if (!parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

ExportArguments parseExportArguments(const std::vector<std::string>& args) {
    ExportArguments result;
    bool sized = false;
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-", an empty argument, anything not starting with '-', and everything after "--"
        // are names.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            names.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "--help" || a == "-h") {
            result.action = ExportArguments::Action::Help;
            return result;
        } else if (a == "--size" || a.rfind("--size=", 0) == 0) {
            std::string value;
            if (a == "--size") {
                if (i + 1 >= args.size()) return invalid("--size needs a value such as 1024x768");
                value = args[++i];
            } else {
                value = a.substr(7);
            }
            if (!parseSize(value, result.width, result.height))
                return invalid("bad size \"" + value + "\": give WIDTHxHEIGHT, each from 1 to " +
                               std::to_string(kMaxExportSide));
            sized = true;
        } else if (a == "--thumbnail" || a.rfind("--thumbnail=", 0) == 0) {
            std::string value;
            if (a == "--thumbnail") {
                if (i + 1 >= args.size()) return invalid("--thumbnail needs a size such as 256");
                value = args[++i];
            } else {
                // Twelve characters is the length of "--thumbnail=".
                value = a.substr(12);
            }
            int side = 0;
            if (!parseSide(value, side))
                return invalid("bad thumbnail size \"" + value + "\": give a number from 1 to " +
                               std::to_string(kMaxExportSide));
            result.width = side;
            result.height = side;
            result.thumbnail = true;
        } else {
            return invalid("unknown option " + a);
        }
    }
    // Checked after the loop, so the clash is caught whichever option came first.
    if (sized && result.thumbnail) return invalid("--size and --thumbnail cannot go together");
    if (names.size() < 2) return invalid("an input and an output file are needed");
    for (const std::string& name : names)
        if (name.empty()) return invalid("a file name is empty");
    result.output = names.back();
    // A thumbnail is always PNG, so "--thumbnail 256 a.wnk b.pdf" is no PDF.
    result.pdf = !result.thumbnail && hasExtension(result.output, "pdf");
    if (result.pdf && sized) return invalid("--size is for a picture; a PDF's pages fit its paper");
    if (!result.pdf && names.size() > 2)
        return invalid("too many file names (several inputs go only into a .pdf)");
    // Every name but the last is an input; the output was taken from the back above.
    result.inputs.assign(names.begin(), names.end() - 1);
    result.input = names[0];
    result.action = ExportArguments::Action::Export;
    return result;
}

}  // namespace penwick
