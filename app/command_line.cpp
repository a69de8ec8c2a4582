#include "app/command_line.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "framework/platform/version.h"

namespace penwick {

namespace {

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    return s;
}

// A quoted text at the start of `line` (which begins with a quote): up to
// the closing quote or the end, two quotes inside standing for one. `end`
// is where the text after it begins.
std::string unquote(std::string_view line, std::size_t& end) {
    std::string text;
    std::size_t i = 1;
    for (; i < line.size(); ++i) {
        if (line[i] != '"') {
            text += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            ++i;
        } else {
            ++i;
            break;
        }
    }
    end = i;
    return text;
}

bool isRegularFile(const std::string& path) {
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

std::string commandLineOf(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (i > 1) line += ' ';
        // In quotes, with its own quotes doubled, so that the line gives the
        // argument back whole whatever it holds.
        const bool plain = std::all_of(argument.begin(), argument.end(), [](char c) {
            return static_cast<unsigned char>(c) > ' ' && c != '"';
        });
        if (plain) {
            line += argument;
            continue;
        }
        line += '"';
        for (char c : argument)
            line.append(c == '"' ? 2 : 1, c);
        line += '"';
    }
    return line;
}

std::string fileOfCommandLine(std::string_view line) {
    line = skipBlanks(line);
    if (line.empty()) return {};
    std::string first;
    std::size_t end = 0;
    if (line.front() == '"') {
        first = unquote(line, end);
    } else {
        while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ')
            ++end;
        first = std::string(line.substr(0, end));
    }
    if (isRegularFile(first)) return first;
    const std::string_view rest = skipBlanks(line.substr(end));
    std::string others(rest);
    if (!rest.empty() && rest.front() == '"') {
        // A rest wholly in quotes is taken without them.
        std::string inside = unquote(rest, end);
        if (end == rest.size()) others = inside;
    }
    if (isRegularFile(others)) return others;
    // Named but not there (or no regular file): opening it says why.
    return others.empty() ? first : others;
}

std::optional<int> answerInformationOption(int argc, char** argv, std::ostream& out) {
    if (argc != 2) return std::nullopt;
    std::string_view option = argv[1];
    const VersionRecord& version = versionRecord();
    if (option == "--version") {
        out << "penwick " << version.productVersion.view() << '\n';
        return 0;
    }
    if (option == "--help") {
        out << "Usage: penwick [FILE]\n"
               "Draws with a pen tablet or a mouse; the pages are kept in the Sketchbook\n"
               "folder of the documents folder.\n"
               "\n"
               "  FILE       a sketch file (.wnk) to open; without one, the last page opens\n"
               "  --help     show this text and exit\n"
               "  --version  show the version and exit\n";
        return 0;
    }
    return std::nullopt;
}

}  // namespace penwick
