// Text set into HTML and SVG: the five characters with a meaning there
// written as entities.
#pragma once

#include <string>

namespace hsim {

std::string Escape(const std::string& text);

} // namespace hsim
