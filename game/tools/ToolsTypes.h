#pragma once

// The Edit-mode tools' components, once for the whole program.
void RegisterToolsTypes();
