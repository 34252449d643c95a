// The level the engine starts at follows the kind of GL driver, told by its renderer name.
#include <gtest/gtest.h>

#include "engine/render/StartQuality.h"

TEST(RendererStart, SoftwareRasterisersAreToldFromGraphicsCardsByTheirDriverName) {
    struct Row {
        const char* name;
        bool software;
    };
    for (Row row : {Row{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Row{"softpipe", true},
                    Row{"Google SwiftShader", true}, Row{"Software Rasterizer", true},
                    Row{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Row{"AMD Radeon RX 6600 (radeonsi)", false},
                    Row{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Row{"Mali-G78", false}, Row{"", false}})
        EXPECT_EQ(engine::IsSoftwareRasteriser(row.name), row.software) << row.name;
}
