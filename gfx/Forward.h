#pragma once

// Forward declarations of the drawing layer's types, for headers that only pass them along.

namespace gfx {

class Context;
class Font;
class FontLibrary;
class Image;
class Surface;
class TextLayout;
struct Color;
struct Gradient;
struct Pixel;
struct Point;
struct Rect;
struct Size;

enum class GradientDrawingOptions : unsigned;
enum class LineBreakMode;
enum class PathDrawingMode;
enum class TextAlignment;

} // namespace gfx
