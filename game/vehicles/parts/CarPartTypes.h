#pragma once

namespace Reconstruction {
// The car-part reconstruction's components, records and enums.
void RegisterCarPartTypes();
}  // namespace Reconstruction
