#pragma once

// Registers the ads, analytics and reward components and windows.
void RegisterMetaTypes();
