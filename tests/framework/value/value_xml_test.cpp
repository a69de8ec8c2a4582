/*
 * Exercises the XML form of the value tree. Saving a ValueNode writes one element per value kind,
 * with CRLF line ends and indentation by depth. Loading reads files back through XmlReader and
 * copes with unknown elements, duplicate names, entity references, dotted names and gzip input.
 * Bad input is covered as well: files that do not start with an element, cut-short gzip, extreme
 * nesting and over-long dotted keys. A save that fails at any single file operation must leave
 * either the old file or the complete new one. A last test checks the written bytes with xmllint
 * when it is installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/value/value_node.h"
#include "framework/value/xml_node.h"
#include "framework/value/xml_reader.h"
#include "model/safe_save.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/gzip.h"
#include "tests/support/temp_folder.h"

using namespace penwick;
using penwick::testing::FailingFileSystem;
using Kind = ValueNode::Kind;
namespace fs = std::filesystem;

namespace {

// Returns the command's standard output; a nonzero exit status is put in front as FAILED(status),
// so a comparison with the expected text fails and shows the status.
std::string runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    int status = pclose(pipe);
    if (status != 0) out = "FAILED(" + std::to_string(status) + "): " + out;
    return out;
}

// The four members keep insertion order; the exact bytes in SettingsFileBytes and the counts of 4
// below depend on this order and count.
ValueNode settingsTree() {
    ValueNode settings;
    settings.member("autoSave").setInt(1);
    settings.member("usePressure").setInt(1);
    settings.member("smooth").setInt(0);
    settings.member("lastFile").setString("C:\\pages\\a.wnk");
    return settings;
}

}  // namespace

TEST(ValueXml, SettingsFileBytes) {
    TempFolder folder;
    std::string path = folder.file("config.xml");
    ASSERT_TRUE(settingsTree().saveXml(path));
    // Each child sits on its own CRLF-ended line, INT writes val before name, and there is no
    // declaration and no line end after the closing tag.
    EXPECT_EQ(readFileText(path),
              "<OBJECT>\r\n"
              "<INT val=\"1\" name=\"autoSave\"/>\r\n"
              "<INT val=\"1\" name=\"usePressure\"/>\r\n"
              "<INT val=\"0\" name=\"smooth\"/>\r\n"
              "<STRING name=\"lastFile\">C:\\pages\\a.wnk</STRING>\r\n"
              "</OBJECT>");
    ValueNode empty;
    empty.makeObject();
    ASSERT_TRUE(empty.saveXml(path));
    EXPECT_EQ(readFileText(path), "<OBJECT>\r\n</OBJECT>");
    // 19 bytes are "<OBJECT>" (8), CRLF (2) and "</OBJECT>" (9), so nothing is written before or
    // after them.
    EXPECT_EQ(readFileText(path).size(), 19u);
}

TEST(ValueXml, NestedContainersAreIndentedByDepth) {
    ValueNode tree;
    // The dotted key makes member zoom inside a nested object member view.
    tree.member("view.zoom").setDouble(1.5);
    // element(1) on a new array also creates index 0 as a null, giving the two children in the
    // expected text.
    tree.member("list").element(1).setString("");
    // Doubles are written with six significant digits, so 1234567.0 appears as 1.23457e+06.
    tree.member("big").setDouble(1234567.0);
    // member() alone leaves the member null, saved as a named NULL.
    tree.member("none");
    XmlElement root;
    tree.toXml(root);
    // Children of a nested container get one leading space, and so does that container's end tag,
    // while the root's own children are not indented.
    std::string expected =
        "<OBJECT>\r\n"
        "<OBJECT name=\"view\">\r\n"
        " <DOUBLE val=\"1.5\" name=\"zoom\"/>\r\n"
        " </OBJECT>\r\n"
        "<ARRAY name=\"list\">\r\n"
        " <NULL/>\r\n"
        " <STRING></STRING>\r\n"
        " </ARRAY>\r\n"
        "<DOUBLE val=\"1.23457e+06\" name=\"big\"/>\r\n"
        "<NULL name=\"none\"/>\r\n"
        "</OBJECT>";
    TempFolder folder;
    ASSERT_TRUE(tree.saveXml(folder.file("t.xml")));
    EXPECT_EQ(readFileText(folder.file("t.xml")), expected);
    // And back: the same tree, the same bytes.
    ValueNode back;
    ASSERT_TRUE(back.loadXml(folder.file("t.xml")));
    EXPECT_EQ(back.find("view.zoom")->asDouble(), 1.5);
    EXPECT_EQ(back.find("list")->count(), 2);
    EXPECT_EQ(back.find("list")->child(1).kind(), Kind::String);
    EXPECT_EQ(back.find("none")->kind(), Kind::Null);
    ASSERT_TRUE(back.saveXml(folder.file("u.xml")));
    EXPECT_EQ(readFileText(folder.file("u.xml")), expected);
}

TEST(ValueXml, StringsAreEntityEncoded) {
    ValueNode tree;
    // Only <, & and the double quote are replaced; the apostrophe is written as it is.
    tree.member("s").setString("a<b & \"c\" it's");
    XmlElement root;
    tree.toXml(root);
    TempFolder folder;
    ASSERT_TRUE(tree.saveXml(folder.file("s.xml")));
    EXPECT_EQ(
        readFileText(folder.file("s.xml")),
        "<OBJECT>\r\n<STRING name=\"s\">a&lt;b &amp; &quot;c&quot; it's</STRING>\r\n</OBJECT>");
    ValueNode back;
    ASSERT_TRUE(back.loadXml(folder.file("s.xml")));
    EXPECT_EQ(back.find("s")->asString(), "a<b & \"c\" it's");
}

TEST(ValueXml, LoadingIgnoresCaseOfElementNamesButNotOfAttributes) {
    TempFolder folder;
    std::string path = folder.file("c.xml");
    // Element names match their kinds in any case, but NAME is not the attribute name, so y's
    // value goes under the empty key.
    writeFileText(path, "<object><int name=\"x\" val=\"5\"/><Int NAME=\"y\" val=\"6\"/></object>");
    ValueNode tree;
    ASSERT_TRUE(tree.loadXml(path));
    EXPECT_EQ(tree.find("x")->kind(), Kind::Int);
    EXPECT_EQ(tree.find("x")->asInt(), 5);
    EXPECT_EQ(tree.find("y"), nullptr);
    EXPECT_EQ(tree.find("")->asInt(), 6);  // no "name": the empty key
}

TEST(ValueXml, UnknownReferencesInNamesAreJustTheirCharacters) {
    // A name keeps "&x;" as five characters, written back as "&amp;x;": the
    // two spellings are one member, and the saved text loads to itself.
    ValueNode tree;
    ASSERT_TRUE(
        tree.loadXmlText("<OBJECT><INT name=\"a&x;\" val=\"1\"/>"
                         "<INT name=\"a&amp;x;\" val=\"2\"/>"
                         "<INT name=\"b&.c;\" val=\"3\"/></OBJECT>"));
    // "a&x;" and "a&amp;x;" decode to one name, so the second INT overwrites the first and only
    // two members remain.
    ASSERT_EQ(tree.count(), 2);
    EXPECT_EQ(tree.find("a&x;")->asInt(), 2);
    EXPECT_EQ(tree.find("b&.c;")->asInt(), 3);
    XmlElement root;
    tree.toXml(root);
    TempFolder folder;
    ASSERT_TRUE(tree.saveXml(folder.file("n.xml")));
    std::string saved = readFileText(folder.file("n.xml"));
    // On saving, the & of the kept reference is escaped, and that text loads back to the same
    // name.
    EXPECT_NE(saved.find("name=\"a&amp;x;\""), std::string::npos) << saved;
    ValueNode back;
    ASSERT_TRUE(back.loadXmlText(saved));
    ASSERT_TRUE(back.saveXml(folder.file("again.xml")));
    EXPECT_EQ(readFileText(folder.file("again.xml")), saved);
}

TEST(ValueXml, ANonUtf8ByteInAReferenceNameReadsAsTheQuestionMarkItIsSavedAs) {
    // "a&\xF3.c;" keeps "&\xF3.c;" as a reference, which the dot cuts into
    // the members "a&\xF3" and "c;". The byte is saved as "?", so it must
    // read as "?" too: "a&?" is one member, not two that save alike and load
    // back as one.
    ValueNode tree;
    ASSERT_TRUE(
        tree.loadXmlText("<OBJECT><INT name=\"a&?.b\" val=\"1\"/>"
                         "<INT name=\"a&\xF3.c;\" val=\"2\"/>"
                         "<STRING name=\"s\">x&\xF3;</STRING></OBJECT>"));
    // Both dotted names land under one parent member a&?, beside s, because the byte in the second
    // name reads as "?".
    ASSERT_EQ(tree.count(), 2);
    ASSERT_NE(tree.find("a&?"), nullptr);
    EXPECT_EQ(tree.find("a&?")->count(), 2);
    EXPECT_EQ(tree.find("a&?.b")->asInt(), 1);
    EXPECT_EQ(tree.find("a&?.c;")->asInt(), 2);
    EXPECT_EQ(tree.find("s")->asString(), "x&?;");
    TempFolder folder;
    ASSERT_TRUE(tree.saveXml(folder.file("n.xml")));
    std::string saved = readFileText(folder.file("n.xml"));
    ValueNode back;
    ASSERT_TRUE(back.loadXmlText(saved));
    EXPECT_EQ(back.find("a&?")->count(), 2) << saved;
    ASSERT_TRUE(back.saveXml(folder.file("again.xml")));
    EXPECT_EQ(readFileText(folder.file("again.xml")), saved);
}

TEST(ValueXml, LoadingMapsEveryKind) {
    TempFolder folder;
    std::string path = folder.file("k.xml");
    writeFileText(
        path,
        "<OBJECT><!-- kept out -->text"
        "<DOUBLE name=\"d\" val=\"-0.25\"/>"
        "<STRING name=\"inner\">a<![CDATA[<b>]]>&amp;c</STRING>"
        "<STRING name=\"attr\" val=\"from val\">ignored</STRING>"
        "<ARRAY name=\"arr\">x<INT val=\"1\"/>y<NULL/><INT val=\"3\"/></ARRAY>"
        "<INT name=\"dup\" val=\"1\"/><INT name=\"other\" val=\"9\"/><INT name=\"dup\" val=\"2\"/>"
        "<WHAT name=\"unknown\"/>"
        "<INT name=\"a.b\" val=\"7\"/>"
        "</OBJECT>");
    ValueNode tree;
    ASSERT_TRUE(tree.loadXml(path));
    EXPECT_EQ(tree.find("d")->asDouble(), -0.25);
    // The CDATA part is kept raw and &amp; is decoded, with the pieces joined in order.
    EXPECT_EQ(tree.find("inner")->asString(), "a<b>&c");
    // A val attribute on STRING takes precedence over the element's text.
    EXPECT_EQ(tree.find("attr")->asString(), "from val");
    // Text inside ARRAY is skipped, leaving three elements: 1, a null and 3.
    ASSERT_EQ(tree.find("arr")->count(), 3);
    EXPECT_EQ(tree.find("arr")->child(2).asInt(), 3);
    EXPECT_EQ(tree.find("dup")->asInt(), 2);
    // Members in order are d, inner, attr, arr, dup, other, unknown, a.b. The second dup replaces
    // the value at index 4 rather than moving to the end.
    EXPECT_EQ(*tree.key(4), "dup");  // overwritten in its first position
    ASSERT_NE(tree.find("unknown"), nullptr);
    // An unknown element name still creates its named member, as null.
    EXPECT_TRUE(tree.find("unknown")->isNull());
    EXPECT_EQ(tree.find("a.b")->asInt(), 7);
}

TEST(ValueXml, FilesThatDoNotStartWithAnElementLeaveTheTreeAlone) {
    TempFolder folder;
    ValueNode tree = settingsTree();
    std::string path = folder.file("bad.xml");
    // Each text either has something before its first element or has no start tag at all.
    for (std::string_view bytes :
         {std::string_view(" <OBJECT></OBJECT>"), std::string_view("\xEF\xBB\xBF<OBJECT/>"),
          std::string_view("<?xml version=\"1.0\"?><OBJECT/>"),
          std::string_view("<!-- c --><OBJECT/>"), std::string_view(""),
          std::string_view("</OBJECT>")}) {
        writeFileText(path, bytes);
        EXPECT_FALSE(tree.loadXml(path)) << bytes;
        // A refused load leaves the existing tree as it was, checked after every attempt.
        EXPECT_EQ(tree.find("lastFile")->asString(), "C:\\pages\\a.wnk");
    }
    EXPECT_FALSE(tree.loadXml(folder.file("missing.xml")));
    EXPECT_FALSE(tree.loadXml(folder.file("")));
    EXPECT_EQ(tree.count(), 4);
    // An element the mapping does not know still loads (and changes nothing).
    writeFileText(path, "<settings/>");
    // A top element other than OBJECT still counts as a successful load, and the tree keeps its
    // four members.
    EXPECT_TRUE(tree.loadXml(path));
    EXPECT_EQ(tree.count(), 4);
}

TEST(ValueXml, GzipFilesAreReadThroughZlib) {
    TempFolder folder;
    // The upper-case .GZ name is still read as gzip.
    std::string path = folder.file("config.xml.GZ");
    std::string xml = "<OBJECT><INT name=\"z\" val=\"3\"/></OBJECT>";
    ASSERT_TRUE(penwick::testing::writeGzipFile(path, xml));
    ValueNode tree;
    ASSERT_TRUE(tree.loadXml(path));
    EXPECT_EQ(tree.find("z")->asInt(), 3);
    // A gzip file cut short is refused.
    std::string whole = readFileText(path);
    // Dropping the last 6 bytes cuts into the gzip trailer (CRC and length), so the load fails and
    // leaves other untouched.
    writeFileText(path, whole.substr(0, whole.size() - 6));
    ValueNode other;
    other.setInt(1);
    EXPECT_FALSE(other.loadXml(path));
    EXPECT_EQ(other.asInt(), 1);
    // A plain file under a gz name reads as it is.
    writeFileText(path, xml);
    EXPECT_TRUE(other.loadXml(path));
    EXPECT_EQ(other.find("z")->asInt(), 3);
}

TEST(ValueXml, FailedSavesKeepTheOldFile) {
    TempFolder folder;
    std::string path = folder.file("config.xml");
    ASSERT_TRUE(settingsTree().saveXml(path));
    std::string before = readFileText(path);
    ValueNode changed = settingsTree();
    changed.member("smooth").setInt(1);
    std::string after = before;
    // after is the complete new file, differing from before only in smooth's value.
    after.replace(after.find("val=\"0\""), 7, "val=\"1\"");
    // Each pass makes file operation n fail once, raising n until a save gets through. This way a
    // failure is tried at every step of the save.
    for (int64_t n = 1;; ++n) {
        FailingFileSystem files(n, FailingFileSystem::Mode::Once);
        SaveResult result = changed.saveXml(path, files);
        if (result.ok) {
            EXPECT_NE(readFileText(path), before);
            break;
        }
        EXPECT_FALSE(result.error.empty());
        // A failure after the rename (flushing the folder) cannot take the
        // new file back; before it, the old file must be untouched.
        std::string now = readFileText(path);
        EXPECT_TRUE(now == before || now == after) << "failing operation " << n;
        if (now == after) {
            // Finding the new content after a failure is allowed only when the last operation, the
            // one after the rename, failed.
            EXPECT_EQ(n, files.operationCount()) << "only the last operation";
        }
        // Stops the loop if a save never succeeds.
        ASSERT_LT(n, 100);
    }
    // Only config.xml remains, so each failed attempt removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()),
                            fs::directory_iterator()),
              1);  // no temporary file left behind
    // A missing parent folder makes the save fail.
    EXPECT_FALSE(settingsTree().saveXml(folder.file("no/such/folder/config.xml")));
}

TEST(ValueXml, DeepAndDottedInputStaysShallow) {
    TempFolder folder;
    std::string path = folder.file("deep.xml");
    std::string text;
    // 50000 levels are requested, but the reader caps nesting at XmlReader::kMaxDepth. The chain
    // of first children checked below is deeper than 100 and still under the cap.
    for (int i = 0; i < 50000; ++i)
        text += "<OBJECT name=\"a.b.c\">";
    for (int i = 0; i < 50000; ++i)
        text += "</OBJECT>";
    writeFileText(path, text);
    ValueNode tree;
    ASSERT_TRUE(tree.loadXml(path));
    int depth = 0;
    for (const ValueNode* n = &tree; n->kind() == Kind::Object && n->count() > 0;
         n = &const_cast<ValueNode*>(n)->child(0)) {
        ++depth;
    }
    EXPECT_GT(depth, 100);
    EXPECT_LT(depth, XmlReader::kMaxDepth);
    std::string dotted = "<OBJECT><INT val=\"1\" name=\"";
    // The name's 100000 dots would nest one member far past the cap, so that member is dropped
    // while loading goes on to flat.
    for (int i = 0; i < 100000; ++i)
        dotted += "k.";
    dotted += "k\"/><INT val=\"2\" name=\"flat\"/></OBJECT>";
    writeFileText(path, dotted);
    ASSERT_TRUE(tree.loadXml(path));
    EXPECT_EQ(tree.count(), 1);  // the over-deep member is dropped
    EXPECT_EQ(tree.find("flat")->asInt(), 2);
}

TEST(ValueXml, XmllintReadsTheSameNamesAndValues) {
    // The check needs an external parser, so it is skipped when xmllint cannot run.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
    TempFolder folder;
    std::string path = folder.file("config.xml");
    ValueNode tree = settingsTree();
    // Multi-byte UTF-8 plus every character that needs escaping, to show the saved form decodes to
    // the same bytes.
    tree.member("title").setString("caf\xC3\xA9 <&> \"q\" 'a' \xC2\xA0\xC2\xA9");
    tree.member("odd key <&>").setInt(-5);
    tree.member("nested.ratio").setDouble(0.995);
    tree.member("nested.list").element(2).setInt(7);
    ASSERT_TRUE(tree.saveXml(path));
    // --noout prints nothing for a well-formed file, so any output is an error message.
    EXPECT_EQ(runCommand("xmllint --noout '" + path + "' 2>&1"), "");
    auto xpath = [&](const std::string& expression) {
        std::string out = runCommand("xmllint --xpath '" + expression + "' '" + path + "' 2>&1");
        // xmllint ends its answer with a newline, removed before comparing.
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    };
    EXPECT_EQ(xpath("string(/OBJECT/STRING[@name=\"lastFile\"])"), "C:\\pages\\a.wnk");
    EXPECT_EQ(xpath("string(/OBJECT/STRING[@name=\"title\"])"),
              "caf\xC3\xA9 <&> \"q\" 'a' \xC2\xA0\xC2\xA9");
    EXPECT_EQ(xpath("string(/OBJECT/INT[@name=\"odd key <&>\"]/@val)"), "-5");
    EXPECT_EQ(xpath("string(/OBJECT/INT[@name=\"usePressure\"]/@val)"), "1");
    EXPECT_EQ(xpath("string(/OBJECT/OBJECT[@name=\"nested\"]/DOUBLE[@name=\"ratio\"]/@val)"),
              "0.995");
    // XPath counts from 1, and element(2) filled indexes 0 and 1 with nulls, so INT[1] is the
    // value at index 2.
    EXPECT_EQ(xpath("string(/OBJECT/OBJECT[@name=\"nested\"]/ARRAY[@name=\"list\"]/INT[1]/@val)"),
              "7");
    // Seven children: the four settings, title, the odd key and nested.
    EXPECT_EQ(xpath("count(/OBJECT/*)"), "7");
}
