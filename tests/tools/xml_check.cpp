/*
 * Reads an XML fragment once from left to right, taking a run of text and then a tag in turn, and
 * stops with a message at the first fault. A stack of open element names ties each end tag to the
 * element it must close, and its size gives an element's depth. Text and attribute values go
 * through the same check of entities. Only plain elements are understood: a comment, a declaration
 * or a CDATA section counts as a tag without a name.
 */
#include "tests/tools/xml_check.h"

#include <cctype>

namespace tools_test {

namespace {

// The cast matters: std::isalnum is undefined for the negative values that bytes above 127 have
// where char is signed.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
}

// Accepts the five named entities and nothing else, so a numeric reference such as "&#39;" is
// refused. The limit on the distance keeps a stray '&' from being paired with a semicolon far
// behind it; the longest accepted entity, "&quot;", has its semicolon 5 places on.
bool CheckEntities(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            return false;
        }
        if (text[i] == '&') {
            const std::size_t semicolon = text.find(';', i);
            if (semicolon == std::string::npos || semicolon - i > 8) {
                return false;
            }
            const std::string entity = text.substr(i, semicolon - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
                entity != "&apos;") {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::string CheckXml(const std::string& text, std::vector<XmlElement>& elements) {
    std::vector<std::string> open;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        // The text runs to the next tag, or to the end of the fragment when there is none.
        if (!CheckEntities(text.substr(i, (lt == std::string::npos ? text.size() : lt) - i))) {
            return "bad text near offset " + std::to_string(i);
        }
        if (lt == std::string::npos) {
            break;
        }
        i = lt + 1;
        if (i < text.size() && text[i] == '/') {
            std::size_t end = text.find('>', i);
            if (end == std::string::npos) {
                return "unterminated end tag";
            }
            const std::string name = text.substr(i + 1, end - i - 1);
            // The names must match exactly, so a space before the '>' of an end tag is a fault
            // too.
            if (open.empty() || open.back() != name) {
                return "end tag </" + name + "> does not close <" +
                       (open.empty() ? std::string("nothing") : open.back()) + ">";
            }
            open.pop_back();
            i = end + 1;
            continue;
        }
        XmlElement element;
        while (i < text.size() && IsNameChar(text[i])) {
            element.name += text[i++];
        }
        if (element.name.empty()) {
            return "tag without a name at offset " + std::to_string(lt);
        }
        // Taken before the element's own name is pushed: an outermost element has depth 0, its
        // children 1.
        element.depth = open.size();
        bool selfClosing = false;
        while (true) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
            if (i >= text.size()) {
                return "unterminated tag <" + element.name + ">";
            }
            if (text[i] == '>') {
                ++i;
                break;
            }
            if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
                selfClosing = true;
                i += 2;
                break;
            }
            std::string attribute;
            while (i < text.size() && IsNameChar(text[i])) {
                attribute += text[i++];
            }
            // The length is tested before the two characters are read. Spaces around '=' and
            // values in single quotes end here.
            if (attribute.empty() || i + 1 >= text.size() || text[i] != '=' || text[i + 1] != '"') {
                return "bad attribute in <" + element.name + "> at offset " + std::to_string(i);
            }
            const std::size_t close = text.find('"', i + 2);
            if (close == std::string::npos) {
                return "unterminated attribute value";
            }
            const std::string value = text.substr(i + 2, close - i - 2);
            if (!CheckEntities(value)) {
                return "bad attribute value " + value;
            }
            for (const auto& existing : element.attributes) {
                if (existing.first == attribute) {
                    return "attribute " + attribute + " twice in <" + element.name + ">";
                }
            }
            element.attributes.emplace_back(attribute, value);
            i = close + 1;
        }
        if (!selfClosing) {
            open.push_back(element.name);
        }
        // Added at its start tag, so a parent comes before its children. Elements read before a
        // later fault stay in the vector.
        elements.push_back(element);
    }
    if (!open.empty()) {
        return "<" + open.back() + "> is never closed";
    }
    return std::string();
}

} // namespace tools_test
