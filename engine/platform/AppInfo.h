#pragma once
// What the running program knows about itself, for the layers that are built without its compile settings.

#include <string>

namespace engine {

// The version the program was built as, for example "1.4.0".
const char* AppVersion();

// The system clipboard's text; empty when there is none or no window system to ask.
std::string ClipboardText();
// False when the window system refused it.
bool SetClipboardText(const std::string& text);

}  // namespace engine
