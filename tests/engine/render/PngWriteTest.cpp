/*
 * Breaks the writing of a picture at one step after another and checks that the earlier picture
 * stays readable, then that a write without faults replaces it.
 */
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Png.h"

#include "../../support/TempDir.h"

#include <gtest/gtest.h>

using namespace Verdalune::Engine;

TEST(PngWrite, AFailedWriteAtAnyStepIsReportedAndLeavesThePreviousPicture) {
    TempDir dir;
    const std::string path = (dir / "shot.png").string();
    // Different sizes and colours, so the old and the new picture cannot be confused.
    Bitmap before(2, 2, {1, 2, 3, 255}), after(4, 3, {200, 100, 50, 255});
    ASSERT_TRUE(SavePng(before, path));
    for (const FileStep step :
         {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        LogCapture log;
        {
            // The fault ends with this block, before the picture is loaded again.
            FileFaults faults;
            faults.FailAt(step);
            EXPECT_FALSE(SavePng(after, path));
            // A single open means the failed save was not tried again.
            EXPECT_EQ(faults.Count(FileStep::Open), 1);
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, "shot.png"));
        const auto back = LoadPng(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixels, before.pixels);
        EXPECT_EQ(dir.EntryCount(), 1u); // no temporary file left
    }
    ASSERT_TRUE(WritePng(after, path));
    EXPECT_EQ(LoadPng(path)->pixels, after.pixels);
}
