// The command line of penwick-export.
#pragma once

#include <string>
#include <vector>

namespace penwick {

struct ExportArguments {
    enum class Action { Export, Help, Invalid };
    Action action = Action::Invalid;
    int width = 1024;
    int height = 768;
    // --thumbnail: the whole drawing fitted into a square of width x height,
    // written as PNG whatever OUTPUT is called.
    bool thumbnail = false;
    // The first input; `inputs` holds them all (several only into a PDF).
    std::string input;
    std::vector<std::string> inputs;
    std::string output;
    // The output is a PDF (by its extension): every input a page of it.
    bool pdf = false;
    // Why the arguments were refused, for a person; empty otherwise.
    std::string error;
};

// The largest width or height accepted, in pixels, which bounds the memory
// one picture may take.
constexpr int kMaxExportSide = 8192;

// Reads "[--size WIDTHxHEIGHT | --thumbnail SIZE] INPUT OUTPUT",
// "INPUT... OUTPUT.pdf" or "--help" ("--size=WxH", "--thumbnail=SIZE" and
// "--" before names that start with "-" work too). The size and the
// thumbnail are a picture's; a PDF's pages are fitted to its paper.
ExportArguments parseExportArguments(const std::vector<std::string>& args);

// Reads "WIDTHxHEIGHT" with both sides from 1 to kMaxExportSide.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace penwick
