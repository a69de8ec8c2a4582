#pragma once

// The XML reader. It never refuses input: malformed XML reads as text,
// Unclosed elements (a start tag whose end tag never came; what followed it
// becomes its following siblings) and EndTag elements (a stray end tag), so
// that writing the nodes back gives the same bytes.
//
// Names of elements and attributes are runs of name characters: a "<" that
// no name follows is text, and a stray byte inside a tag is passed over, so
// that what is read writes back to bytes that read the same again. For the
// same reason a document type whose internal subset cannot be read to its
// "]>" is text up to the next "<", not a declaration.
//
// Reading stops at the end of the text or at its first zero byte. The open
// elements are kept on an explicit stack; elements nested deeper than
// kMaxDepth are read as Unclosed start tags, so the trees it builds stay
// shallow enough for every recursive walk over them.

#include <optional>
#include <string_view>
#include <vector>

#include "framework/text/tokenizer.h"
#include "framework/value/xml_node.h"

namespace penwick {

class XmlReader {
  public:
    static constexpr int kMaxDepth = 256;

    explicit XmlReader(std::string_view text);

    // Parses one node at the cursor, at the top level; null at the end of
    // the text or at an end tag.
    XmlNodeRef readNode();
    // Parses every node up to the end of the text as children of `document`,
    // which stands for the document itself (no end tag closes it).
    void readDocument(XmlElement& document);

    bool atEnd() const { return tokens_.atEnd(); }
    std::string_view rest() const { return tokens_.rest(); }

  private:
    friend bool parseStartTag(std::string_view text, XmlElement& element);
    enum class Piece { End, Node, OpenElement, EndTag };

    Piece readPiece(XmlNodeRef& node, ktString& endTagName);
    // After the element's name: attributes up to "/>", ">" or the end.
    // True when content follows.
    bool readAttributes(XmlElement& element);
    void readContent(std::vector<XmlElement*>& open, size_t firstMatchable);
    // A text node from the cursor up to the next "<" found after `skip` bytes.
    XmlNodeRef readTextFrom(size_t skip);
    XmlNodeRef readComment();
    // After "<!": the declaration's text, the cursor past its ">"; none for
    // a document type whose internal subset cannot be read.
    std::optional<std::string_view> readDeclaration();
    void consumeOptional(char c);
    // The length of the name at the cursor: a run of name characters, 0 when
    // the next byte cannot start a name.
    int32_t nameLength() const;
    std::string_view upTo(std::string_view stop, bool* found);

    // The first place at or after `from` where a pattern occurs (npos: none),
    // from the last search for it.
    struct NextMatch {
        size_t from = std::string_view::npos;
        size_t at = std::string_view::npos;
    };
    // Where `pattern` next occurs in the text at or after `from`; searches
    // only what `match` does not already tell.
    size_t nextMatch(NextMatch& match, std::string_view pattern, size_t from) const;

    std::string_view text_;
    ktTokenizer tokens_;
    // For the internal subsets of document types: the places in the text
    // where a scan of one has been, and where terminators were found.
    std::vector<bool> scanned_;
    NextMatch commentEnds_, instructionEnds_, semicolons_, singleQuote_, doubleQuote_;
    // Where the next "-->" lies (npos: none after the last search), so that
    // many unterminated comments are not searched again and again.
    size_t commentEnd_ = 0;
    bool commentEndKnown_ = false;
};

// Parses a start tag (optional "<", name, attributes) into the element,
// clearing its attributes first. False when the first token is ">" or empty.
bool parseStartTag(std::string_view text, XmlElement& element);

// True when the end tag's name (a wildcard pattern) names the element,
// ignoring ASCII case.
bool endTagCloses(const XmlElement& element, std::string_view endTagName);

}  // namespace penwick
