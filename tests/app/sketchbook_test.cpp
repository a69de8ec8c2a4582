// The program's pages as a person keeps them: started, drawn, paged, saved
// and quit on the headless host, with real files in a private documents
// folder and settings in a private data folder.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/main_frame.h"
#include "app/page_identity.h"
#include "app/page_lock.h"
#include "app/page_order.h"
#include "app/program_resources.h"
#include "app/recovery_copy.h"
#include "app/sketch_app.h"
#include "app/sketchbook.h"
#include "framework/controls/message_box.h"
#include "framework/platform/bitmap.h"
#include "framework/platform/paths.h"
#include "framework/platform/time.h"
#include "host/dialogs.h"
#include "host/keys.h"
#include "host/messages.h"
#include "host/window_style.h"
#include "model/sketch_file.h"
#include "render/sketch_drawing.h"
#include "tests/app/app_test_support.h"
#include "tests/app/program_fixture.h"
#include "tests/support/canvas_internals.h"
#include "tests/support/gzip.h"
#include "tests/support/temp_folder.h"

namespace penwick {
namespace {

namespace fs = std::filesystem;
using namespace host;
using host::headless::Modifiers;
using host::headless::MouseButton;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A page of `shapes` one-point shapes.
void writePage(const fs::path& path, int shapes) {
    Sketch sketch;
    for (int i = 0; i < shapes; ++i)
        sketch.shapes.append(Shape{});
    ASSERT_TRUE(saveSketchFile(path.string(), sketch));
}

// A box's text with its wrapping undone: every run of blanks and line ends
// one blank.
std::string oneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n' || c == '\r';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

int shapesIn(const fs::path& path) {
    Sketch sketch;
    return loadSketchFile(path.string(), sketch) ? int(sketch.shapes.count()) : -1;
}

class SketchbookTest : public testing::ProgramTest {
  protected:
    SketchbookTest() { host.setTrashFolder(trash().string()); }
    fs::path trash() const { return folder() / "Trash"; }
    fs::path documents() const { return folder() / "documents"; }
    fs::path book() const { return documents() / "Sketchbook"; }

    // A stroke drawn with the mouse across the canvas.
    void drawStroke(MainFrame& frame, int y) {
        Window canvas = frame.view()->handle();
        host.mousePress(canvas, MouseButton::left, {40, y});
        for (int x = 60; x <= 200; x += 20)
            host.mouseMove(canvas, {x, y + x / 10});
        host.mouseRelease(canvas, MouseButton::left, {200, y + 20});
    }

    // The modal box in front: its text and title are recorded, and the
    // button `answer` closes it.
    std::function<void(MainFrame&)> answerBox(int answer, std::string* text = nullptr) {
        return [this, answer, text](MainFrame& frame) {
            Window box = host.foregroundWindow();
            ASSERT_NE(box, frame.handle()) << "no box is open";
            if (text)
                if (auto* shown = dynamic_cast<ktMessageBox*>(ktWnd::fromHandle(box)))
                    *text = oneLine(shown->copyText().view());
            // Posted: the box's own loop takes it and ends before the next step.
            host.postMessage(box, WM_COMMAND, WParam(answer), 0);
        };
    }

    std::vector<std::string> pages() const { return pagesInOrder(book().string(), ".wnk"); }
};

TEST_F(SketchbookTest, FirstStartDrawsAPageThatTheNextStartOpensAgain) {
    ASSERT_FALSE(fs::exists(config()));
    runProgram({[&](MainFrame& frame) {
                    // Defaults: Auto Save and Sense Pressure on, Active Smooth off.
                    Menu bar = host.windowMenu(frame.handle());
                    host.openMenuBarPopup(frame.handle(), 0);
                    Menu file = host.menuItem(bar, 0)->subMenu;
                    EXPECT_TRUE(host.menuItem(file, 9)->flags & MF_CHECKED);  // Auto Save
                    host.openMenuBarPopup(frame.handle(), 4);
                    Menu options = host.menuItem(bar, 4)->subMenu;
                    EXPECT_TRUE(host.menuItem(options, 0)->flags & MF_CHECKED);
                    EXPECT_FALSE(host.menuItem(options, 1)->flags & MF_CHECKED);
                    EXPECT_EQ(host.windowText(frame.handle()), "Untitled");
                    EXPECT_TRUE(fs::is_directory(book()));
                    drawStroke(frame, 50);
                    drawStroke(frame, 150);
                },
                [&](MainFrame& frame) {
                    EXPECT_EQ(host.windowText(frame.handle()), "Untitled *");
                    frame.onCommand(kCommandActiveSmooth);
                }});
    // Quitting saved the page under the date and time, and remembered it.
    ASSERT_EQ(pages().size(), 1u);
    const fs::path page = book() / pages()[0];
    EXPECT_EQ(shapesIn(page), 2);
    EXPECT_TRUE(std::regex_match(page.filename().string(),
                                 std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.wnk)")))
        << page;
    ValueNode settings;
    ASSERT_TRUE(settings.loadXml(config().string()));
    EXPECT_EQ(settings.find("lastFile")->asString().view(), page.string());
    EXPECT_EQ(settings.find("smooth")->asInt(), 1);
    EXPECT_EQ(settings.find("autoSave")->asInt(), 1);

    runProgram(
        {[&](MainFrame& frame) {
             EXPECT_EQ(frame.currentFile(), page.string());
             EXPECT_EQ(host.windowText(frame.handle()), page.filename().string() + " (1 of 1)");
             EXPECT_EQ(frame.view()->page().shapes.count(), 2);
             EXPECT_TRUE(inside(*frame.view()).options & kSmooth);
             // A view change alone marks the page.
             host.wheel(120, {100, 100});
         },
         [&](MainFrame& frame) {
             EXPECT_EQ(host.windowText(frame.handle()), page.filename().string() + " * (1 of 1)");
         }});
    EXPECT_EQ(pages().size(), 1u);  // saved into the same page
}

TEST_F(SketchbookTest, SettingsOtherProgramsWroteAndFilesOutsideTheSketchbook) {
    // A settings file written by hand: a declaration, a comment, a member
    // the program does not know; Auto Save off.
    fs::create_directories(config().parent_path());
    std::ofstream(config()) << "<?xml version=\"1.0\"?>\n<!-- mine -->\n<OBJECT>\n"
                               " <INT name=\"autoSave\" val=\"0\"/>\n"
                               " <STRING name=\"theme\">dark</STRING>\n</OBJECT>\n";
    const fs::path outside = folder() / "elsewhere" / "outside.wnk";
    fs::create_directories(outside.parent_path());
    writePage(outside, 3);
    runProgram(
        {[&](MainFrame& frame) {
            EXPECT_EQ(frame.currentFile(), outside.string());
            EXPECT_EQ(frame.view()->page().shapes.count(), 3);
            Menu bar = host.windowMenu(frame.handle());
            host.openMenuBarPopup(frame.handle(), 0);
            EXPECT_FALSE(host.menuItem(host.menuItem(bar, 0)->subMenu, 9)->flags & MF_CHECKED);
        }},
        "\"" + outside.string() + "\"");
    ValueNode settings;
    ASSERT_TRUE(settings.loadXml(config().string()));
    EXPECT_EQ(settings.find("lastFile")->asString().view(), "");  // not a Sketchbook page
    EXPECT_EQ(settings.find("theme")->asString().view(), "dark");
    EXPECT_EQ(settings.find("autoSave")->asInt(), 0);
    runProgram({[&](MainFrame& frame) { EXPECT_EQ(frame.currentFile(), ""); }});
}

TEST_F(SketchbookTest, TwoProgramsKeepEachOthersSettings) {
    // This program starts with Auto Save on; while it runs, another turns
    // Auto Save off and ends, writing the file. This one then turns Active
    // Smooth on and ends: both choices are kept.
    runProgram({[&](MainFrame& frame) {
        // The other program, played by this one.
        frame.onCommand(kCommandAutoSave);
        frame.onCommand(kCommandGrid);
    }});
    ValueNode written;
    ASSERT_TRUE(written.loadXml(config().string()));
    ASSERT_EQ(written.find("autoSave")->asInt(), 0);
    fs::remove(config());  // this program's start: a first run, Auto Save on

    runProgram({[&](MainFrame& frame) {
        EXPECT_TRUE(frame.settings().find("autoSave")->asBool());
        // Meanwhile the other program ends and writes its file.
        ASSERT_TRUE(written.saveXml(config().string()));
        frame.onCommand(kCommandActiveSmooth);
    }});
    ValueNode both;
    ASSERT_TRUE(both.loadXml(config().string()));
    EXPECT_EQ(both.find("autoSave")->asInt(), 0) << "the other program's choice was undone";
    // Off when missing, as this program read it: its own off is no choice.
    EXPECT_EQ(both.find("grid")->asInt(), 1) << "the other program's grid was undone";
    EXPECT_EQ(both.find("smooth")->asInt(), 1) << "this program's choice was lost";
}

TEST_F(SketchbookTest, TheSessionsEndKeepsTheDrawingWithoutAQuestion) {
    // With Auto Save on the page is saved; with it off the drawing stays in
    // the recovery copy, which the next start offers. Nothing is asked.
    fs::create_directories(book());
    auto endAfterAStroke = [&](bool autoSave) {
        SketchApp app;
        host.whenIdle([&] {
            if (!autoSave) app.mainFrame()->onCommand(kCommandAutoSave);
            drawStroke(*app.mainFrame(), 80);
        });
        host.whenIdle([&] { host.endSession(); });
        keepTheLoopFed();
        EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
    };
    endAfterAStroke(true);
    EXPECT_TRUE(host.messageBoxes().empty());
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(shapesIn(book() / pages()[0]), 1);

    endAfterAStroke(false);
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_EQ(pages().size(), 1u);  // no page was written
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(recoveryFolder()))
        if (entry.path().extension() == ".wnk") copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(shapesIn(copies[0]), 2);  // the last page, opened again, and its new stroke
    EXPECT_EQ(shapesIn(book() / pages()[0]), 1);
}

TEST_F(SketchbookTest, APageAnotherProgramReplacedIsNeverWrittenOver) {
    // A sync tool (or a second window) replaces the open page; this
    // window's drawing becomes a new page beside it, and the person is told.
    fs::create_directories(book());
    const fs::path page = book() / "shared.wnk";
    writePage(page, 2);
    std::string told;
    runProgram({[&](MainFrame& frame) {
                    drawStroke(frame, 60);
                    writePage(page, 5);  // the other program's version
                    frame.post(WM_COMMAND, kCommandSave, 0);
                },
                answerBox(IDOK, &told),
                [&](MainFrame& frame) {
                    EXPECT_NE(frame.currentFile(), page.string());
                    EXPECT_FALSE(frame.view()->isModified());
                    // Saving again goes on with the new page.
                    drawStroke(frame, 120);
                    frame.post(WM_COMMAND, kCommandSave, 0);
                }},
               "\"" + page.string() + "\"");
    EXPECT_NE(told.find("changed by another program"), std::string::npos) << told;
    EXPECT_EQ(shapesIn(page), 5);  // as the other program left it
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(shapesIn(book() / pages()[0]), 4);  // the page as it was here, and two strokes
}

TEST_F(SketchbookTest, ARewriteThatKeepsTheFilesSizeAndTimeIsStillSeen) {
    // On a file system whose clock ticks coarsely another program's rewrite
    // in place, to the same size, may keep every field stat shows.
    fs::create_directories(book());
    const fs::path page = book() / "shared.wnk";
    writePage(page, 2);
    std::string theirs;
    runProgram({[&](MainFrame& frame) {
                    drawStroke(frame, 60);
                    struct stat before {};
                    ASSERT_EQ(::stat(page.c_str(), &before), 0);
                    theirs = bytesOf(page);
                    theirs[4] ^= 0x5a;  // the gzip header's time: still a page
                    std::fstream(page, std::ios::in | std::ios::out | std::ios::binary)
                        .write(theirs.data(), std::streamsize(theirs.size()));
                    const timespec times[2] = {before.st_atim, before.st_mtim};
                    ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), times, 0), 0);
                    frame.post(WM_COMMAND, kCommandSave, 0);
                },
                answerBox(IDOK)},
               "\"" + page.string() + "\"");
    EXPECT_EQ(bytesOf(page), theirs);
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(shapesIn(book() / pages()[0]), 3);
}

// The file system of a save during which another program replaces the
// page: it does so as the save makes its temporary file.
class ReplacingFiles : public SaveFileSystem {
  public:
    explicit ReplacingFiles(fs::path page) : page_(std::move(page)) {}
    std::unique_ptr<SaveFile> createTemporary(const std::string& target,
                                              SaveCompression compression, std::string& path,
                                              std::string& error) override {
        writePage(page_, 5);
        return systemFileSystem().createTemporary(target, compression, path, error);
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return systemFileSystem().rename(from, to, error);
    }
    bool syncFolder(const std::string& folder, std::string& error) override {
        return systemFileSystem().syncFolder(folder, error);
    }
    void remove(const std::string& path) override { systemFileSystem().remove(path); }
    void removeStale(const std::string& folder) override { systemFileSystem().removeStale(folder); }

  private:
    fs::path page_;
};

TEST_F(SketchbookTest, APageReplacedWhileASaveWritesItIsLeftAsTheOtherProgramWroteIt) {
    fs::create_directories(book());
    const fs::path page = book() / "synced.wnk";
    writePage(page, 2);
    const std::optional<PageIdentity> read = identityOf(page.string());
    ASSERT_TRUE(read);
    ReplacingFiles replacing(page);
    IdentityCheckedFiles files(replacing, read);
    Sketch mine;
    mine.shapes.append(Shape{});
    EXPECT_FALSE(saveSketchFile(page.string(), mine, files));
    EXPECT_TRUE(files.changedDuringSave());
    EXPECT_EQ(shapesIn(page), 5);
    // Unchanged, the page is replaced, and its identity is that of the file
    // the save put in place.
    IdentityCheckedFiles unchanged(systemFileSystem(), identityOf(page.string()));
    ASSERT_TRUE(saveSketchFile(page.string(), mine, unchanged));
    EXPECT_EQ(shapesIn(page), 1);
    ASSERT_TRUE(unchanged.written());
    EXPECT_FALSE(changedSince(page.string(), *unchanged.written()));
}

TEST_F(SketchbookTest, APageOpenInAnotherWindowOpensReadOnlyAndIsNeverWrittenHere) {
    fs::create_directories(book());
    const fs::path page = book() / "shared.wnk";
    writePage(page, 2);
    // The other window: it holds the page under another name for it.
    auto other = std::make_unique<PageLock>(pageLockFolder());
    ASSERT_TRUE(other->take((book() / ".." / "Sketchbook" / "shared.wnk").string()));
    const std::string before = bytesOf(page);
    std::string told;
    std::string refused;
    runProgram({[&](MainFrame& frame) {
                    EXPECT_TRUE(frame.readOnly());
                    EXPECT_EQ(host.windowText(frame.handle()),
                              "shared.wnk (1 of 1) (read-only: open in another window)");
                    drawStroke(frame, 60);
                    // Save As onto the page itself is the other window's
                    // to write too.
                    host.scriptFileDialog({{page.string()}});
                    frame.post(WM_COMMAND, kCommandSaveAs, 0);
                },
                answerBox(IDOK, &refused),
                [&](MainFrame& frame) {
                    EXPECT_EQ(bytesOf(page), before);
                    frame.post(WM_COMMAND, kCommandSave, 0);
                },
                answerBox(IDOK, &told),
                [&](MainFrame& frame) {
                    // The new page is this window's own.
                    EXPECT_FALSE(frame.readOnly());
                    EXPECT_NE(frame.currentFile(), page.string());
                    // The other window goes; the page opened again is this
                    // window's to write.
                    other.reset();
                    frame.open(page.string());
                    EXPECT_FALSE(frame.readOnly());
                    drawStroke(frame, 120);
                    frame.post(WM_COMMAND, kCommandSave, 0);
                }},
               "\"" + page.string() + "\"");
    EXPECT_NE(refused.find("open in another window"), std::string::npos) << refused;
    EXPECT_NE(told.find("is open in another window"), std::string::npos) << told;
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(shapesIn(book() / pages()[0]), 3);  // the page as it was, and this window's stroke
    EXPECT_EQ(shapesIn(page), 3);                 // written once the other window let it go
    EXPECT_NE(bytesOf(page), before);
    // Nothing held stays behind in the lock folder.
    EXPECT_TRUE(fs::is_empty(pageLockFolder()));
}

TEST_F(SketchbookTest, PagingFollowsTheNaturalOrderWithoutWrappingAround) {
    fs::create_directories(book());
    for (const char* name :
         {"2020-01-01_00-00-10.wnk", "2020-01-01_00-00-9.wnk", "2020-01-01_00-00-11.wnk"})
        writePage(book() / name, 1);
    std::ofstream(book() / ".penwick-abcdef.tmp") << "an interrupted save";
    fs::create_directories(book() / "folder.wnk");
    // The page open, and the title naming it with its place among the pages
    // (folders and files of other kinds not counted).
    auto at = [&](const char* name, const char* place = "") {
        return [this, name, place](MainFrame& frame) {
            EXPECT_EQ(fs::path(frame.currentFile()).filename(), name);
            frame.onIdle(0);
            EXPECT_EQ(host.windowText(frame.handle()),
                      (*name ? std::string(name) : "Untitled") + place);
        };
    };
    auto command = [](int id) { return [id](MainFrame& frame) { frame.onCommand(id); }; };
    EXPECT_EQ(pages(),
              (std::vector<std::string>{"2020-01-01_00-00-9.wnk", "2020-01-01_00-00-10.wnk",
                                        "2020-01-01_00-00-11.wnk"}));
    runProgram({
        // From a new page, next does nothing and previous opens the last.
        command(kCommandNextPage),
        at(""),
        command(kCommandPreviousPage),
        at("2020-01-01_00-00-11.wnk", " (3 of 3)"),
        command(kCommandPreviousPage),
        at("2020-01-01_00-00-10.wnk", " (2 of 3)"),
        command(kCommandPreviousPage),
        at("2020-01-01_00-00-9.wnk", " (1 of 3)"),
        command(kCommandPreviousPage),
        at("2020-01-01_00-00-9.wnk", " (1 of 3)"),  // no wrap-around
        command(kCommandLastPage),
        at("2020-01-01_00-00-11.wnk", " (3 of 3)"),
        command(kCommandNextPage),
        at("2020-01-01_00-00-11.wnk", " (3 of 3)"),
        command(kCommandFirstPage),
        at("2020-01-01_00-00-9.wnk", " (1 of 3)"),
        // A changed new page is saved under the time, which comes last, then
        // left for the page before it.
        command(kCommandNew),
        [&](MainFrame& frame) { drawStroke(frame, 80); },
        command(kCommandPreviousPage),
        at("2020-01-01_00-00-11.wnk", " (3 of 4)"),
        // A page outside the Sketchbook has no place in it.
        [&](MainFrame& frame) {
            fs::copy_file(book() / "2020-01-01_00-00-9.wnk", folder() / "elsewhere.wnk");
            frame.open((folder() / "elsewhere.wnk").string());
        },
        at("elsewhere.wnk"),
    });
    EXPECT_EQ(pages().size(), 4u);
    EXPECT_EQ(shapesIn(book() / pages().back()), 1);
    EXPECT_TRUE(fs::exists(book() / ".penwick-abcdef.tmp"));  // young: another save's, perhaps
}

TEST_F(SketchbookTest, WithoutAutoSaveQuittingAsksAndEveryAnswerIsKept) {
    const fs::path page = folder() / "page.wnk";  // outside: not opened again
    writePage(page, 1);
    const std::string before = bytesOf(page);
    std::string asked;
    SketchApp app;
    host.whenIdle([&] {
        MainFrame& frame = *app.mainFrame();
        frame.onCommand(kCommandAutoSave);
        drawStroke(frame, 60);
        frame.post(WM_COMMAND, kCommandExit, 0);
    });
    // Cancel: the window stays.
    host.whenIdle([&] { answerBox(IDCANCEL, &asked)(*app.mainFrame()); });
    host.whenIdle([&] {
        EXPECT_TRUE(host.isWindow(app.mainFrame()->handle()));
        EXPECT_NE(asked.find("Save changes to page.wnk?"), std::string::npos) << asked;
        EXPECT_EQ(bytesOf(page), before);
        app.mainFrame()->post(WM_COMMAND, kCommandExit, 0);
    });
    // No: the window closes and the page is as it was.
    host.whenIdle([&] { answerBox(IDNO)(*app.mainFrame()); });
    keepTheLoopFed();
    EXPECT_EQ(app.run(&programResources(), "\"" + page.string() + "\"", SW_SHOW), 0);
    EXPECT_EQ(bytesOf(page), before);

    // Yes on a new page asks for a name.
    const fs::path named = folder() / "named.wnk";
    host.scriptFileDialog({{named.string()}});
    runProgram({[&](MainFrame& frame) { drawStroke(frame, 60); },
                [&](MainFrame& frame) { frame.post(WM_COMMAND, kCommandExit, 0); },
                [&](MainFrame& frame) { answerBox(IDYES, &asked)(frame); }});
    EXPECT_NE(asked.find("Save changes to ?"), std::string::npos) << asked;
    EXPECT_EQ(shapesIn(named), 1);
    ASSERT_EQ(host.fileDialogs().size(), 1u);
    EXPECT_FALSE(host.fileDialogs()[0].open);
    EXPECT_EQ(host.fileDialogs()[0].filters.size(), 3u);
    EXPECT_EQ(host.fileDialogs()[0].defaultExtension, "wnk");
    EXPECT_EQ(host.fileDialogs()[0].initialFolder, book().string());
}

TEST_F(SketchbookTest, ExportAsPdfWritesEveryPageInOrderAndNamesTheUnreadableOne) {
    fs::create_directories(book());
    writePage(book() / "page-1.wnk", 1);
    std::ofstream(book() / "page-2.wnk") << "not a sketch";
    writePage(book() / "page-10.wnk", 2);
    const std::string before = bytesOf(book() / "page-1.wnk");
    const fs::path pdf = folder() / "book.pdf";
    host.scriptFileDialog({{pdf.string()}});
    std::string question;
    std::string report;
    runProgram({[&](MainFrame& frame) {
                    drawStroke(frame, 60);  // not saved: the PDF shows it all the same
                    frame.post(WM_COMMAND, kCommandExportPdf, 0);
                },
                answerBox(IDYES, &question), answerBox(IDOK, &report),
                [&](MainFrame& frame) {
                    EXPECT_EQ(host.windowText(frame.handle()), "page-1.wnk * (1 of 3)");
                    frame.view()->markSaved();  // quitting leaves the page as it was
                }},
               "\"" + (book() / "page-1.wnk").string() + "\"");
    EXPECT_NE(question.find("every page of the Sketchbook (3)"), std::string::npos) << question;
    EXPECT_NE(report.find("page-2.wnk: not a Penwick sketch"), std::string::npos) << report;
    ASSERT_EQ(host.fileDialogs().size(), 1u);
    EXPECT_EQ(host.fileDialogs()[0].initialFolder, book().string());
    EXPECT_EQ(host.fileDialogs()[0].initialName, "Sketchbook.pdf");
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    const headless::PrintedDocument& printed = host.printedDocuments()[0];
    EXPECT_TRUE(printed.ended);
    ASSERT_EQ(printed.pages.size(), 2u);  // page-1 and page-10; page-2 left out
    auto filled = [](const std::vector<headless::DrawOp>& page) {
        return std::count_if(page.begin(), page.end(), [](const headless::DrawOp& op) {
            return op.kind == headless::DrawOp::Kind::fillPath;
        });
    };
    EXPECT_GT(filled(printed.pages[0]), 0);  // the stroke drawn, not the file's empty shape
    EXPECT_EQ(filled(printed.pages[1]), 0);
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_EQ(bytesOf(book() / "page-1.wnk"), before);
}

TEST_F(SketchbookTest, ExportAsPdfNamesAtMostTenPagesLeftOut) {
    fs::create_directories(book());
    writePage(book() / "page-1.wnk", 1);
    for (int i = 2; i <= 13; ++i)
        std::ofstream(book() / ("page-" + std::to_string(i) + ".wnk")) << "not a sketch";
    host.scriptFileDialog({{(folder() / "book.pdf").string()}});
    std::string report;
    runProgram({[&](MainFrame& frame) { frame.post(WM_COMMAND, kCommandExportPdf, 0); },
                answerBox(IDYES), answerBox(IDOK, &report)},
               "\"" + (book() / "page-1.wnk").string() + "\"");
    // Pages 2 to 11 named, 12 and 13 counted.
    EXPECT_NE(report.find("page-11.wnk: not a Penwick sketch"), std::string::npos) << report;
    EXPECT_EQ(report.find("page-12.wnk"), std::string::npos) << report;
    EXPECT_NE(report.find("sketch and 2 more"), std::string::npos) << report;
    EXPECT_TRUE(fs::exists(folder() / "book.pdf"));
}

TEST_F(SketchbookTest, TheOverviewOpensTheChosenPageAsPagingDoes) {
    fs::create_directories(book());
    for (int i = 1; i <= 40; ++i)
        writePage(book() / ("p-" + std::to_string(i) + ".wnk"), 1);
    std::ofstream(book() / "p-13.wnk", std::ios::trunc) << "not a sketch";
    setenv("XDG_CACHE_HOME", (folder() / "cache").c_str(), 1);
    auto press = [this](std::vector<int> keys) {
        return [this, keys](MainFrame&) {
            for (int key : keys) {
                host.keyDown(key);
                host.keyUp(key);
            }
        };
    };
    auto titled = [this](const char* title) {
        return [this, title](MainFrame& frame) {
            frame.onIdle(0);
            EXPECT_EQ(host.windowText(frame.handle()), title);
        };
    };
    auto overview = [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandPages, 0); };
    std::string report;
    runProgram({[&](MainFrame& frame) { drawStroke(frame, 60); }, overview,
                // From the open fifth page to the first, then right to the 13th,
                // which cannot be read: the changed page is saved on leaving, the
                // 13th reported, and the fifth stays.
                press({VK_HOME, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT,
                       VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}),
                answerBox(IDOK, &report), titled("p-5.wnk (5 of 40)"),
                // End and Return open the last page, which this window then
                // holds as paging would; Esc closes without a change.
                overview, press({VK_END, VK_RETURN}), titled("p-40.wnk (40 of 40)"),
                [&](MainFrame&) {
                    PageLock other(pageLockFolder());
                    EXPECT_FALSE(other.take((book() / "p-40.wnk").string()));
                    EXPECT_TRUE(other.take((book() / "p-5.wnk").string()));
                },
                overview, press({VK_HOME, VK_ESCAPE}), titled("p-40.wnk (40 of 40)"),
                // A wheel that turns smoothly, a third of a notch at a time
                // towards the user: three make a row down (six columns).
                overview,
                [this](MainFrame&) {
                    host.keyDown(VK_HOME);
                    host.keyUp(VK_HOME);
                    for (int i = 0; i < 3; ++i)
                        host.wheel(-40, {100, 100});
                    host.keyDown(VK_RETURN);
                    host.keyUp(VK_RETURN);
                },
                titled("p-7.wnk (7 of 40)")},
               "\"" + (book() / "p-5.wnk").string() + "\"");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_NE(report.find("p-13.wnk cannot be opened"), std::string::npos) << report;
    EXPECT_EQ(shapesIn(book() / "p-5.wnk"), 2);
}

TEST_F(SketchbookTest, SaveAsSvgExportsAndCopyAsNewLeavesTheOriginalPage) {
    fs::create_directories(book());
    const fs::path page = book() / "original.wnk";
    writePage(page, 2);
    const std::string before = bytesOf(page);
    const fs::path svg = folder() / "picture.SVG";
    host.scriptFileDialog({});
    host.scriptFileDialog({{svg.string()}});
    runProgram(
        {[&](MainFrame& frame) {
             // Open starts in the Sketchbook; cancelled, it changes nothing.
             EXPECT_FALSE(frame.open(""));
             EXPECT_TRUE(host.fileDialogs().back().open);
             EXPECT_EQ(host.fileDialogs().back().initialFolder, book().string());
             drawStroke(frame, 60);
             frame.onCommand(kCommandSaveAs);
         },
         [&](MainFrame& frame) {
             // The export is written; the page is still the changed original.
             EXPECT_EQ(host.fileDialogs().back().initialName, "");  // a Sketchbook page
             EXPECT_EQ(host.fileDialogs().back().initialFolder, book().string());
             EXPECT_NE(bytesOf(svg).find("<svg"), std::string::npos);
             EXPECT_EQ(host.windowText(frame.handle()), "original.wnk * (1 of 1)");
             frame.post(WM_COMMAND, kCommandCopyAsNew, 0);
         },
         [&](MainFrame& frame) { EXPECT_EQ(host.windowText(frame.handle()), "Untitled *"); }},
        "\"" + page.string() + "\"");
    // Quitting saved the copy as a new page; the original is untouched.
    EXPECT_EQ(bytesOf(page), before);
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(shapesIn(book() / pages()[0]), 3);  // dates sort before letters
}

TEST_F(SketchbookTest, EveryEditIsKeptWhenThePageIsLeft) {
    // Each edit on its own page of three shapes, then the next page: the
    // page's file must hold the edit.
    fs::create_directories(book());
    struct Edit {
        const char* name;
        std::function<void(MainFrame&)> act;
        int shapesAfter;
        int groupsBeingDrawnAfter = 0;
    };
    auto key = [this](int vk, Modifiers mods = {}) {
        return [this, vk, mods](MainFrame&) { host.keyDown(vk, mods); };
    };
    const Modifiers ctrl{false, true, false};
    const std::vector<Edit> edits = {
        {"delete-selection.wnk",
         [&](MainFrame& frame) {
             host.keyDown('A', ctrl);
             key(VK_DELETE)(frame);
         },
         0},
        {"back.wnk", key(VK_BACK), 2},
        // Strokes at the group level make a shape still being drawn, which
        // the page keeps as such: three shapes, and the one being drawn with
        // its two groups (and the empty one the next stroke goes on in).
        // (Saving once joined it to the shapes, and a page opened again could
        // not go on with it.)
        {"group-level.wnk",
         [&](MainFrame& frame) {
             key('3')(frame);
             drawStroke(frame, 60);
             drawStroke(frame, 90);
         },
         3, 3},
        {"undo-after-save.wnk",
         [&](MainFrame& frame) {
             drawStroke(frame, 60);
             frame.post(WM_COMMAND, kCommandSave, 0);
             host.keyDown('Z', ctrl);
         },
         3},
    };
    for (const Edit& edit : edits)
        writePage(book() / edit.name, 3);
    writePage(book() / "z-last.wnk", 1);
    std::vector<std::function<void(MainFrame&)>> steps;
    for (const Edit& edit : edits) {
        steps.push_back(
            [this, &edit](MainFrame& frame) { frame.open((book() / edit.name).string()); });
        steps.push_back(edit.act);
        steps.push_back([](MainFrame& frame) { frame.post(WM_COMMAND, kCommandNextPage, 0); });
    }
    runProgram(steps);
    for (const Edit& edit : edits) {
        Sketch saved;
        ASSERT_TRUE(loadSketchFile((book() / edit.name).string(), saved)) << edit.name;
        EXPECT_EQ(saved.shapes.count(), edit.shapesAfter) << edit.name;
        EXPECT_EQ(saved.currentGroupCount(), edit.groupsBeingDrawnAfter) << edit.name;
    }
}

TEST_F(SketchbookTest, TheShapeBeingDrawnIsSavedAsSuchAndTheOpenedPageGoesOnWithIt) {
    // Two strokes at the group level: one shape, still being drawn. An SVG
    // export draws it on paper; quitting saves the page with it.
    const fs::path svg = folder() / "picture.svg";
    host.scriptFileDialog({{svg.string()}});
    runProgram({[&](MainFrame& frame) {
                    host.keyDown('3');
                    drawStroke(frame, 60);
                    drawStroke(frame, 120);
                },
                [&](MainFrame& frame) { frame.onCommand(kCommandSaveAs); }});
    const std::string text = bytesOf(svg);
    std::smatch paper;
    ASSERT_TRUE(std::regex_search(text, paper, std::regex(R"(<rect [^>]*width='([0-9.]+)')")));
    EXPECT_GT(std::stod(paper[1]), 0.0) << "the paper covers the strokes";
    std::size_t paths = 0;
    for (auto at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1))
        ++paths;
    EXPECT_EQ(paths, 2u) << "one outline a stroke:\n" << text;
    ASSERT_EQ(pages().size(), 1u);
    const fs::path page = book() / pages()[0];

    // The page opens again as it was left: nothing finished, the shape being
    // drawn shown as the export draws it; the next strokes go on with it.
    runProgram(
        {[&](MainFrame& frame) {
             ASSERT_EQ(frame.currentFile(), page.string());
             EXPECT_EQ(frame.view()->page().shapes.count(), 0);
             EXPECT_EQ(frame.view()->page().currentGroupCount(), 3);
             Sketch saved;
             ASSERT_TRUE(loadSketchFile(page.string(), saved));
             const Rect client = host.clientRect(frame.view()->handle());
             saved.setWindowFit(client.width(), client.height());
             PixelBuffer expected;
             ASSERT_TRUE(drawSketchPicture(saved, client.width(), client.height(), expected));
             PixelBuffer paperOnly;
             ASSERT_TRUE(drawSketchPicture(Sketch(), client.width(), client.height(), paperOnly));
             EXPECT_FALSE(testing::sameColours(expected, paperOnly)) << "strokes show";
             host.paint();
             EXPECT_TRUE(testing::sameColoursOutsideCorner(
                 pixelBufferOf(*frame.view()->backBuffer()), expected, testing::kSwatchCornerWidth,
                 testing::kSwatchCornerHeight));
             host.keyDown('3');
             drawStroke(frame, 180);
             host.keyDown('4');  // the shape level: this stroke finishes it
             drawStroke(frame, 240);
         },
         [&](MainFrame& frame) {
             EXPECT_EQ(frame.view()->page().shapes.count(), 1);
             EXPECT_EQ(frame.view()->page().currentGroupCount(), 0);
         }});
    Sketch finished;
    ASSERT_TRUE(loadSketchFile(page.string(), finished));
    ASSERT_EQ(finished.shapes.count(), 1);
    EXPECT_EQ(finished.shapes[0].groups.count(), 4);
    EXPECT_EQ(finished.currentGroupCount(), 0);
}

TEST_F(SketchbookTest, NewPagesSavedInOneSecondGetNamesOneSecondApart) {
    fs::create_directories(book());
    const double t = makeTime(2026, 12, 9, 10, 0, 5);
    std::string error;
    std::string first = claimNewPage(book().string(), t, error);
    std::string second = claimNewPage(book().string(), t, error);
    EXPECT_EQ(fs::path(first).filename(), "2026-12-09_10-00-05.wnk");
    EXPECT_EQ(fs::path(second).filename(), "2026-12-09_10-00-06.wnk");
    releaseClaimedPage(second);
    EXPECT_FALSE(fs::exists(second));
    // A claim that holds a page is never released.
    writePage(first, 1);
    releaseClaimedPage(first);
    EXPECT_TRUE(fs::exists(first));
    // Through the program: two new pages in a row.
    auto newPage = [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandNew, 0); };
    runProgram({[&](MainFrame& frame) { drawStroke(frame, 50); }, newPage,
                [&](MainFrame& frame) { drawStroke(frame, 90); }, newPage,
                [&](MainFrame& frame) { EXPECT_EQ(frame.view()->page().shapes.count(), 0); }});
    EXPECT_EQ(pages().size(), 3u);
}

TEST_F(SketchbookTest, DeletingMovesToTheNextPageOrTheLastAndTheOnlyPageLeavesANewOne) {
    fs::create_directories(book());
    for (const char* name : {"a1.wnk", "a2.wnk", "a3.wnk"})
        writePage(book() / name, 1);
    auto deleteAnswering = [&](int answer) {
        return std::vector<std::function<void(MainFrame&)>>{
            [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandDelete, 0); }, answerBox(answer)};
    };
    std::vector<std::function<void(MainFrame&)>> steps;
    auto add = [&](std::vector<std::function<void(MainFrame&)>> more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    auto at = [](std::string name) {
        return std::vector<std::function<void(MainFrame&)>>{[name](MainFrame& frame) {
            EXPECT_EQ(fs::path(frame.currentFile()).filename().string(), name);
        }};
    };
    add(deleteAnswering(IDNO));
    add(at("a2.wnk"));
    add(deleteAnswering(IDYES));  // a2 goes, a3 follows
    add(at("a3.wnk"));
    add(deleteAnswering(IDYES));  // the last by order: the last left
    add(at("a1.wnk"));
    add(deleteAnswering(IDYES));  // the only page
    add(at(""));
    runProgram(steps, "\"" + (book() / "a2.wnk").string() + "\"");
    EXPECT_TRUE(pages().empty());
    // Each went to the trash, whole.
    for (const char* name : {"a1.wnk", "a2.wnk", "a3.wnk"})
        EXPECT_EQ(shapesIn(trash() / name), 1) << name;
}

TEST_F(SketchbookTest, OneReturnNeverDeletesAPageAndWithoutATrashOnlyASecondYesDoes) {
    fs::create_directories(book());
    const fs::path page = book() / "only.wnk";
    writePage(page, 2);
    const std::string before = bytesOf(page);
    auto pressReturn = [this](MainFrame& frame) {
        ASSERT_NE(host.foregroundWindow(), frame.handle()) << "no box is open";
        host.keyDown(VK_RETURN);
    };
    auto askToDelete = [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandDelete, 0); };
    std::string asked;
    runProgram({askToDelete, pressReturn,
                [&](MainFrame& frame) {
                    EXPECT_EQ(frame.currentFile(), page.string());
                    EXPECT_EQ(frame.view()->page().shapes.count(), 2);
                    // A file system without a trash: the question comes again.
                    host.setTrashFolder("");
                    askToDelete(frame);
                },
                answerBox(IDYES), answerBox(IDNO, &asked),
                [&](MainFrame& frame) {
                    EXPECT_NE(asked.find("cannot be moved to the Trash"), std::string::npos)
                        << asked;
                    EXPECT_EQ(frame.currentFile(), page.string());
                    EXPECT_EQ(bytesOf(page), before);
                    askToDelete(frame);
                },
                answerBox(IDYES), answerBox(IDYES),
                [&](MainFrame& frame) {
                    EXPECT_FALSE(fs::exists(page));
                    EXPECT_EQ(frame.currentFile(), "");
                    // No step brings the deleted drawing back.
                    host.keyDown('Z', {.control = true});
                    host.keyUp('Z', {.control = true});
                },
                [&](MainFrame& frame) {
                    EXPECT_EQ(frame.view()->page().shapes.count(), 0);
                    EXPECT_FALSE(frame.view()->isModified());
                }},
               "\"" + page.string() + "\"");
    EXPECT_FALSE(fs::exists(page));
    EXPECT_TRUE(pages().empty());  // nothing was saved in its place
}

TEST_F(SketchbookTest, DamagedAndNewerPagesAreReportedAndNeverWrittenOver) {
    fs::create_directories(book());
    const fs::path good = book() / "good.wnk";
    writePage(good, 2);
    const fs::path truncated = book() / "truncated.wnk";
    std::string whole = bytesOf(good);
    std::ofstream(truncated, std::ios::binary) << whole.substr(0, whole.size() / 2);
    const std::string truncatedBytes = bytesOf(truncated);
    const fs::path dropped2 = folder() / "second.wnk";
    writePage(dropped2, 5);
    writePage(folder() / "third.wnk", 6);

    std::string report;
    runProgram({[&](MainFrame& frame) {
                    drawStroke(frame, 40);  // good.wnk, changed
                    // Of three files dropped at once only the first opens.
                    // (Had the others opened, the last would be the page now.)
                    host.dropFiles(frame.handle(), {truncated.string(), dropped2.string(),
                                                    (folder() / "third.wnk").string()});
                },
                answerBox(IDOK, &report),
                [&](MainFrame& frame) {
                    // Leaving the page saved it; the damaged file did not open
                    // and the page stays, with its name and its state.
                    EXPECT_NE(report.find(truncated.string()), std::string::npos) << report;
                    EXPECT_EQ(frame.currentFile(), good.string());
                    EXPECT_FALSE(frame.view()->isModified());
                    EXPECT_EQ(frame.view()->page().shapes.count(), 3);
                    drawStroke(frame, 120);
                }},
               "\"" + good.string() + "\"");
    EXPECT_EQ(bytesOf(truncated), truncatedBytes);
    EXPECT_EQ(shapesIn(good), 4);

    // The last page damaged at start-up: reported, a new page starts, and
    // quitting writes that new page, not the damaged file.
    ValueNode settings;
    ASSERT_TRUE(settings.loadXml(config().string()));
    settings.member("lastFile").setString(truncated.string());
    ASSERT_TRUE(settings.saveXml(config().string()));
    runProgram({answerBox(IDOK, &report), [&](MainFrame& frame) {
                    EXPECT_NE(report.find("truncated.wnk"), std::string::npos) << report;
                    EXPECT_EQ(host.windowText(frame.handle()), "Untitled");
                    drawStroke(frame, 40);
                }});
    EXPECT_EQ(bytesOf(truncated), truncatedBytes);
    EXPECT_EQ(pages().size(), 3u);
}

// A page of a newer program: the version the files begin with is 108.
void writeNewerPage(const fs::path& path) {
    writePage(path, 1);
    std::string payload = testing::gunzip(path.string());
    const int32_t version = 108;
    std::memcpy(payload.data(), &version, 4);
    ASSERT_TRUE(testing::writeGzipFile(path.string(), payload));
}

TEST_F(SketchbookTest, PagingStepsOverANewerPageAndCarriesNoStepsAcross) {
    fs::create_directories(book());
    writePage(book() / "a.wnk", 1);
    writeNewerPage(book() / "b.wnk");
    const std::string newer = bytesOf(book() / "b.wnk");
    writePage(book() / "c.wnk", 2);
    const std::string third = bytesOf(book() / "c.wnk");
    // What a killed save left: an empty claim, old and new. Neither is a page.
    std::ofstream(book() / "0-old-claim.wnk");
    fs::last_write_time(book() / "0-old-claim.wnk",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::ofstream(book() / "0-new-claim.wnk");
    std::string report;
    const Modifiers ctrl{false, true, false};
    runProgram({[&](MainFrame& frame) {
                    EXPECT_FALSE(fs::exists(book() / "0-old-claim.wnk"));
                    EXPECT_EQ(pages(), (std::vector<std::string>{"a.wnk", "b.wnk", "c.wnk"}));
                    drawStroke(frame, 50);
                },
                // An undone stroke on a.wnk, then the next page.
                [&](MainFrame&) { host.keyDown('Z', ctrl); },
                [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandNextPage, 0); },
                answerBox(IDOK, &report),
                [&](MainFrame& frame) {
                    EXPECT_NE(report.find("unsupported version 108"), std::string::npos) << report;
                    EXPECT_EQ(fs::path(frame.currentFile()).filename(), "c.wnk");
                    // The redo step of a.wnk does not come to c.wnk.
                    EXPECT_EQ(host.focusWindow(), frame.view()->handle());  // back from the box
                    host.keyDown('Y', ctrl);
                },
                [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandNew, 0); }},
               "\"" + (book() / "a.wnk").string() + "\"");
    EXPECT_EQ(bytesOf(book() / "b.wnk"), newer);
    EXPECT_EQ(bytesOf(book() / "c.wnk"), third);
    EXPECT_EQ(host.beeps().back(), MB_ICONHAND);  // nothing to redo
}

TEST_F(SketchbookTest, PreviousFromANewPageOpensTheOnlyPageAndNextStaysPut) {
    fs::create_directories(book());
    writePage(book() / "only.wnk", 1);
    runProgram(
        {[](MainFrame& frame) { frame.onCommand(kCommandNextPage); },
         [](MainFrame& frame) { EXPECT_EQ(frame.currentFile(), ""); },
         [](MainFrame& frame) { frame.onCommand(kCommandPreviousPage); },
         [&](MainFrame& frame) { EXPECT_EQ(frame.currentFile(), (book() / "only.wnk").string()); },
         [](MainFrame& frame) { frame.onCommand(kCommandNextPage); },
         [&](MainFrame& frame) {
             EXPECT_EQ(frame.currentFile(), (book() / "only.wnk").string());
         }});
}

TEST_F(SketchbookTest, AReadOnlyPageIsNeverReplaced) {
    fs::create_directories(book());
    const fs::path page = book() / "kept.wnk";
    writePage(page, 1);
    fs::permissions(page, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = bytesOf(page);
    std::string report;
    runProgram(
        {[&](MainFrame& frame) { drawStroke(frame, 50); },
         [](MainFrame& frame) { frame.post(WM_COMMAND, kCommandNew, 0); }, answerBox(IDOK, &report),
         [&](MainFrame& frame) {
             EXPECT_NE(report.find("the file is read-only"), std::string::npos) << report;
             EXPECT_EQ(frame.currentFile(), page.string());
             EXPECT_TRUE(frame.view()->isModified());
             frame.onCommand(kCommandCopyAsNew);  // kept as a new page instead
         }},
        "\"" + page.string() + "\"");
    EXPECT_EQ(bytesOf(page), before);
    EXPECT_EQ(pages().size(), 2u);
}

TEST_F(SketchbookTest, AFailedSaveIsReportedAndThePageStaysOpenWithItsChanges) {
    // The page's folder is gone when the page is left.
    const fs::path gone = folder() / "gone";
    fs::create_directories(gone);
    writePage(gone / "page.wnk", 1);
    std::string report;
    SketchApp app;
    host.whenIdle([&] {
        drawStroke(*app.mainFrame(), 50);
        fs::remove_all(gone);
        app.mainFrame()->post(WM_COMMAND, kCommandExit, 0);
    });
    host.whenIdle([&] { answerBox(IDOK, &report)(*app.mainFrame()); });
    host.whenIdle([&] {
        MainFrame& frame = *app.mainFrame();
        EXPECT_NE(report.find((gone / "page.wnk").string()), std::string::npos) << report;
        EXPECT_TRUE(host.isWindow(frame.handle()));  // not closed
        EXPECT_TRUE(frame.view()->isModified());
        EXPECT_EQ(frame.view()->page().shapes.count(), 2);
        // Saved elsewhere, it can be left.
        host.scriptFileDialog({{(folder() / "rescued.wnk").string()}});
        frame.onCommand(kCommandSaveAs);
        frame.post(WM_COMMAND, kCommandExit, 0);
    });
    keepTheLoopFed();
    EXPECT_EQ(app.run(&programResources(), "\"" + (gone / "page.wnk").string() + "\"", SW_SHOW), 0);
    EXPECT_EQ(shapesIn(folder() / "rescued.wnk"), 2);
}

TEST_F(SketchbookTest, ASketchbookThatCannotBeMadeIsReportedOnceAndDrawingGoesOn) {
    // The documents folder is a file: no folder can be made in it.
    std::ofstream(documents()) << "not a folder";
    std::string report;
    std::vector<std::function<void(MainFrame&)>> steps = {
        answerBox(IDOK, &report),
        [&](MainFrame& frame) {
            EXPECT_NE(report.find(book().string()), std::string::npos) << report;
            drawStroke(frame, 40);
            frame.post(WM_COMMAND, kCommandExit, 0);
        },
        // Quitting cannot save the new page: said so, and the window stays.
        answerBox(IDOK, &report),
        [&](MainFrame& frame) {
            EXPECT_NE(report.find("takes no new page"), std::string::npos) << report;
            EXPECT_TRUE(frame.view()->isModified());
            frame.onCommand(kCommandAutoSave);  // off: quitting asks
            frame.post(WM_COMMAND, kCommandExit, 0);
        },
        answerBox(IDNO)};
    SketchApp app;
    for (auto& step : steps)
        host.whenIdle([&app, step] { step(*app.mainFrame()); });
    keepTheLoopFed();
    EXPECT_EQ(app.run(&programResources(), "", SW_SHOW), 0);
    EXPECT_EQ(bytesOf(documents()), "not a folder");
}

}  // namespace
}  // namespace penwick
