/*
 * Tests loading component modules from the test components folder. The first test checks that each
 * file's load result matches whether a module handle is left behind. The second checks that a
 * loaded module carries the expected descriptor name, version 2 and a process entry, and that
 * reloading into a reset object works.
 */
#include <gtest/gtest.h>

#include "component_descriptor.h"
#include "component_module.h"

namespace {

// String literal concatenation builds the path at compile time, and the trailing slash lets the
// case file names be appended directly.
const std::string Folder = KESTREL_BINARY_DIR "/tests/components/";

}  // namespace

TEST(ComponentModule, OnlyComponentsOfVersionTwoLoad)
{
    const struct {
        const char* file;
        bool loads;
    } cases[] = {{"getdesc.ksc", true}, {"oldver.ksc", false},  {"badver.ksc", false},
                 {"nover.ksc", false},  {"noproc.ksc", false},  {"notadll.ksc", false},
                 {"missing.ksc", false}, {"desc.ksc", true}};
    for (const auto& c : cases) {
        ComponentModule m;
        EXPECT_EQ(LoadComponentModule(Folder + c.file, m), c.loads) << c.file;
        // A failed load must leave no module handle, and the file name is streamed so any failing
        // case is named.
        EXPECT_EQ(bool(m.module), c.loads) << c.file;
    }
}

TEST(ComponentModule, DescriptorFunctionServesWithoutTheDataExport)
{
    ComponentModule m;
    ASSERT_TRUE(LoadComponentModule(Folder + "getdesc.ksc", m));
    EXPECT_EQ(DescriptorValue(m.descriptor, "Name"), "Wrong");
    EXPECT_DOUBLE_EQ(m.version, 2);
    EXPECT_NE(m.process, nullptr);
    // A fresh object is assigned so the next load starts from an empty module, which the following
    // line checks.
    m = ComponentModule();
    EXPECT_FALSE(m.module);
    ASSERT_TRUE(LoadComponentModule(Folder + "desc.ksc", m));
    EXPECT_EQ(DescriptorValue(m.descriptor, "Name"), "Desc");
}
