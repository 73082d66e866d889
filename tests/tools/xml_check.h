// A small well-formedness check for the SVG the report embeds: every element
// closed in order, attributes quoted, no bare '<' or '&' in text.
#pragma once

#include <string>
#include <vector>

namespace tools_test {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t depth;
};

// Checks the XML fragment `text`; on success fills `elements` (in document
// order) and returns an empty string, else the first fault.
std::string CheckXml(const std::string& text, std::vector<XmlElement>& elements);

} // namespace tools_test
