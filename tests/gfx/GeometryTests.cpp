#include "gfx/Geometry.h"

#include <gtest/gtest.h>

namespace {

using gfx::Point;
using gfx::Rect;

TEST(Rect, EdgesAndCentre)
{
    Rect r { 10, 20, 30, 40 };
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.midX(), 25);
    EXPECT_EQ(r.minY(), 20);
    EXPECT_EQ(r.maxY(), 60);
    EXPECT_EQ(r.center(), (Point { 25, 40 }));
}

TEST(Rect, ContainsIsHalfOpen)
{
    Rect r { 0, 0, 10, 10 };
    EXPECT_TRUE(r.contains({ 0, 0 }));
    EXPECT_TRUE(r.contains({ 9.99, 9.99 }));
    EXPECT_FALSE(r.contains({ 10, 5 }));
    EXPECT_FALSE(r.contains({ 5, 10 }));
    EXPECT_FALSE((Rect { 0, 0, 0, 10 }).contains({ 0, 0 }));
}

TEST(Rect, InsetOffsetIntersectionUnion)
{
    Rect r { 0, 0, 10, 10 };
    EXPECT_EQ(r.inset(2, 3), (Rect { 2, 3, 6, 4 }));
    EXPECT_EQ(r.inset(-1, -1), (Rect { -1, -1, 12, 12 }));
    EXPECT_EQ(r.offset(5, -5), (Rect { 5, -5, 10, 10 }));
    EXPECT_EQ(r.intersection({ 5, 5, 10, 10 }), (Rect { 5, 5, 5, 5 }));
    EXPECT_TRUE(r.intersection({ 10, 0, 5, 5 }).isEmpty()); // touching edges do not overlap
    EXPECT_FALSE(r.intersects({ 10, 0, 5, 5 }));
    EXPECT_EQ(r.unionWith({ 20, 20, 5, 5 }), (Rect { 0, 0, 25, 25 }));
    EXPECT_EQ(r.unionWith({}), r);
}

} // namespace
