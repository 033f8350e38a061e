// The 2D pass of the interface on OpenGL 3.3 core: coloured and textured quads in screen
// pixels, batched by texture. Texts are rendered with SDL2_ttf into one texture per laid-out
// piece and kept while they are drawn; pictures are loaded once with stb_image.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/GLShaders.h"
#include "platform/ui/FigureImage.h"
#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UITextLayout.h"
#include "platform/ui/UITextRaster.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

using uilayout::Live;
using uilayout::Node;

// The sweep runs in End on frames divisible by 120 and frees a text idle for at least 120 frames,
// so one last drawn on frame 120 goes on frame 240, and one last drawn on frame 121 stays until
// frame 360.
constexpr std::int64_t kKeepUnusedFrames = 120;  // texts not drawn this long are let go
constexpr float kDropdownTextInset = 10;         // canvas units before an option's label

// Eight packed floats, 32 bytes: position in screen pixels, then the texture coordinate at byte 8
// and the colour at byte 16. The attribute pointers in Begin and the locations in the vertex
// shader depend on this order.
struct Vertex {
    float x, y, u, v, r, g, b, a;
};

// A plain handle without a destructor: copies share one GL object, and dropping the last copy
// deletes nothing. Whoever discards a Texture while its context is alive has to pass it to Free
// first.
struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// One run of a laid-out text with its rendered bitmap. The run's x and y are pixels from the
// corner of the text's rect, and DrawTextBlock turns them back into canvas units.
struct TextPiece {
    uitext::PlacedRun run;
    Texture texture;
};

// A laid-out text and what it was laid out from.
struct TextBlock {
    std::uint32_t generation = 0;
    std::string text;
    Color color;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false;
    // The starting values describe no real layout: a width of -1 equals no rect of zero or
    // positive width, so SameSource fails for a new block and its first draw lays it out.
    float width = -1, height = -1, pixelsPerUnit = 0;
    std::vector<TextPiece> pieces;
    std::int64_t used = 0;
};

// What a text is laid out from (a Text component, or a dropdown option).
struct TextSource {
    // Held by reference, so a TextSource must not outlive the component or option it was built
    // from. TextBlock keeps its own copy of the string to compare against in later frames.
    const std::string& text;
    Color color;
    int fontSize;
    TextAnchor alignment;
    bool richText;
};

// Maps pixels to clip space with y growing upwards from the bottom edge: on a screen 1920 wide, x
// = 0 becomes -1, 960 becomes 0 and 1920 becomes 1.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, so flat shapes use a white texture and need no second
// shader, and one text bitmap serves for both the letters and their outline.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// ---- GL resources -------------------------------------------------------------------------

Texture Upload(const std::uint8_t* rgba, int width, int height) {
    Texture t{0, width, height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are read as tightly packed whatever other GL code left set; an alignment of 8, for
    // example, would skew a picture of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter expects mipmaps, and since none are made here the texture would
    // be incomplete and sample as black without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // With the default repeat mode, linear filtering would blend the opposite edge of the picture
    // into its border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Needs the owning context to be current. The handle is reset afterwards, so a second Free does
// nothing, and neither does freeing the id 0 of a missing picture.
void Free(Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t = {};
}

// The picture of a sprite path: under assets/textures (with or without ".png"), or a file.
std::string FindPicture(const std::string& sprite) {
    const std::string root = Resources::AssetsRoot();
    const std::string candidates[] = {root + "/textures/" + sprite,
                                      root + "/textures/" + sprite + ".png", root + "/" + sprite,
                                      sprite};
    std::error_code ignored;
    for (const std::string& c : candidates) {
        // The first match wins, so a file under textures hides one of the same name directly under
        // the root. Directories are passed over, and the error_code overload makes an unreadable
        // path count as absent instead of throwing.
        if (std::filesystem::is_regular_file(c, ignored)) return c;
    }
    return {};
}

// ---- The pass -----------------------------------------------------------------------------

class Painter {
public:
    bool Begin();
    void End();
    void Release();

    void DrawCanvas(const Canvas& canvas, const Camera* camera);

private:
    // Canvas units to screen pixels for one canvas.
    struct Mapping {
        bool world = false;
        float scale = 1;
        const Camera* camera = nullptr;
        Vec3 origin, axisX, axisY;  // world-space canvas plane
        float pixelsPerUnit = 1;

        bool Map(Vec2 p, Vec2& screen) const;
    };

    static bool MakeMapping(const Canvas& canvas, const Camera* camera, Mapping& m);
    bool DrawNode(const Node& node);
    void DrawImage(const Image& image, const Node& node, const Outline* outline);
    void DrawFigure(const FigureImage& figure, const Node& node);
    void DrawText(const Text& text, const Node& node, const Outline* outline);
    void DrawOpenDropdown(const Dropdown& dropdown, float alpha);
    void DrawTextBlock(TextBlock& block, const TextSource& source, const Rect& rect, float alpha,
                       const Outline* outline);
    void Relayout(TextBlock& block, const TextSource& source, const Rect& rect);
    const Texture* Picture(const std::string& sprite);
    void Quad(Rect r, float u0, float v0, float u1, float v1, Color c, GLuint texture);
    void Polygon(const FigureShape& shape);
    void Flush();
    void DropUnusedTexts();

    void Forget();

    bool _ready = false;
    // Stays set after a failed shader build, so the build is not repeated and logged on each
    // frame. Forget clears it, which lets Begin try again after Release.
    bool _failed = false;
    SDL_GLContext _context = nullptr;  // the context the objects below belong to
    GLuint _program = 0, _vao = 0, _vbo = 0;
    GLint _screenLocation = -1;
    Texture _white;
    std::unordered_map<std::string, Texture> _pictures;  // id 0: missing, logged once
    std::unordered_map<std::uint64_t, TextBlock> _texts;
    std::vector<Vertex> _vertices;
    // The texture that everything waiting in _vertices is drawn with. Code that appends vertices
    // has to flush before changing it, or the waiting shapes would be drawn with the wrong
    // picture.
    GLuint _batchTexture = 0;
    Mapping _mapping;
    // Counts successful Begin calls, not frames of the program, so texts do not age while nothing
    // is drawn.
    std::int64_t _frame = 0;
    GLboolean _cullWasOn = GL_FALSE, _depthWasOn = GL_FALSE, _blendWasOn = GL_FALSE;
};

// Built on first use and kept until the program exits. Its destruction frees no GL objects; that
// is the work of Release, while the context still exists.
Painter& ThePainter() {
    static Painter painter;
    return painter;
}

bool Painter::Begin() {
    // A window closed and opened again without ReleaseGraphics: the old objects went with the
    // old context.
    if (_ready && SDL_GL_GetCurrentContext() != _context) Forget();
    if (_failed) return false;
    if (!_ready) {
        _context = SDL_GL_GetCurrentContext();
        std::string error;
        _program = LinkProgram(kVertexShader, kFragmentShader, error);
        if (!_program) {
            Log::Error("UI: the 2D pass's shaders do not build: " + error);
            _failed = true;
            return false;
        }
        _screenLocation = glGetUniformLocation(_program, "uScreen");
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glBindVertexArray(_vao);
        // The buffer has to be bound before the attribute pointers are set, because each
        // glVertexAttribPointer call records the currently bound buffer in the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        const std::uint8_t white[4] = {255, 255, 255, 255};
        _white = Upload(white, 1, 1);
        _ready = true;
    }
    ++_frame;
    // The state is read before it is changed, so that End can put back the three switches for
    // whatever is drawn next. Depth testing is off because order alone decides what lies on top.
    _cullWasOn = glIsEnabled(GL_CULL_FACE);
    _depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    _blendWasOn = glIsEnabled(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour is blended as usual, but alpha adds up as coverage: a half-transparent quad over an
    // empty target leaves alpha 0.5, where using the source alpha factor for both would leave
    // 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    // The lower bound of 1 keeps the vertex shader from dividing by zero when the window has no
    // area.
    glUniform2f(_screenLocation, static_cast<float>(std::max(1, Screen::Width())),
                static_cast<float>(std::max(1, Screen::Height())));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    _batchTexture = _white.id;
    return true;
}

void Painter::End() {
    // The last batch is still waiting here and needs the program and vertex array, so it goes out
    // before they are unbound.
    Flush();
    glBindVertexArray(0);
    glUseProgram(0);
    // Begin turned culling and depth testing off and blending on, so only a switch that was in the
    // opposite state has to be touched.
    if (_cullWasOn) glEnable(GL_CULL_FACE);
    if (_depthWasOn) glEnable(GL_DEPTH_TEST);
    if (!_blendWasOn) glDisable(GL_BLEND);
    if (_frame % kKeepUnusedFrames == 0) DropUnusedTexts();
}

void Painter::Release() {
    // Object names mean something only in the context that made them. With another context
    // current, the same numbers could belong to other objects, so nothing is deleted and the names
    // are just dropped.
    if (_ready && SDL_GL_GetCurrentContext() == _context) {
        for (auto& [key, block] : _texts) {
            for (TextPiece& p : block.pieces) Free(p.texture);
        }
        for (auto& [path, t] : _pictures) Free(t);
        Free(_white);
        glDeleteBuffers(1, &_vbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteProgram(_program);
    }
    Forget();
    uitext::Shutdown();
}

// Drops the names without deleting any GL object, so it fits only when the objects are already
// freed or went with their context. Begin then builds everything anew.
void Painter::Forget() {
    _texts.clear();
    _pictures.clear();
    _vertices.clear();
    _white = {};
    _program = _vao = _vbo = 0;
    _context = nullptr;
    _ready = false;
    _failed = false;
}

void Painter::DropUnusedTexts() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.used < kKeepUnusedFrames) {
            ++it;
            continue;
        }
        for (TextPiece& p : it->second.pieces) Free(p.texture);
        it = _texts.erase(it);
    }
}

// ---- Mapping ------------------------------------------------------------------------------

bool Painter::Mapping::Map(Vec2 p, Vec2& screen) const {
    if (!world) {
        screen = {p.x * scale, p.y * scale};
        return true;
    }
    // Axes are the world-space steps for one canvas unit, so the point (10, 5) lies ten steps
    // along axisX and five along axisY from the origin.
    const Vec3 s = camera->WorldToScreenPoint(origin + axisX * p.x + axisY * p.y);
    screen = {s.x, s.y};
    // A point at or before the near plane has no usable screen position. Quad and Polygon then
    // drop the whole shape; they do not clip it.
    return s.z > camera->nearClip;
}

bool Painter::MakeMapping(const Canvas& canvas, const Camera* camera, Mapping& m) {
    m = Mapping{};
    m.world = canvas.IsWorldSpace();
    if (!m.world) {
        m.scale = canvas.ScaleFactor();
        m.pixelsPerUnit = m.scale;
        return true;
    }
    m.camera = camera;
    // Only world-space canvases need a camera. Without one DrawCanvas skips them, while
    // screen-space canvases are still drawn.
    if (!m.camera) return false;
    const Transform& t = canvas.transform();
    m.origin = t.TransformPoint(Vec3::Zero());
    m.axisX = t.TransformPoint(Vec3::Right()) - m.origin;
    m.axisY = t.TransformPoint(Vec3::Up()) - m.origin;
    // Texts are rendered at the size one canvas unit has on screen near the canvas's origin.
    const Vec3 a = m.camera->WorldToScreenPoint(m.origin);
    const Vec3 b = m.camera->WorldToScreenPoint(m.origin + m.axisY);
    // The screen length of one canvas unit, measured along the canvas's y axis. DrawTextBlock
    // divides by this value, so the lower bound also keeps a canvas seen edge-on from causing a
    // division by zero, and the upper bound limits the size of text bitmaps.
    m.pixelsPerUnit = std::clamp(Vec3(b.x - a.x, b.y - a.y, 0).Length(), 0.05f, 64.0f);
    return true;
}

// ---- Geometry -----------------------------------------------------------------------------

void Painter::Flush() {
    if (_vertices.empty()) return;
    // Bound here on each flush because Upload may have left a new texture bound since the batch
    // was started.
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _vertices.clear();
}

// Pictures have their first row at the top, so the quad's top edge takes v0.
void Painter::Quad(Rect r, float u0, float v0, float u1, float v1, Color c, GLuint texture) {
    // Also where an image with a fill of 0 ends up: its width is 0, so it adds no vertices and
    // does not break the batch.
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    Vec2 p[4];
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height},
                             {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) {
        if (!_mapping.Map(corners[i], p[i])) return;
    }
    // Drawing order is kept by flushing on each change of texture and never sorting: quads with
    // textures A, B, A take three draw calls, while A, A, B take two.
    if (texture != _batchTexture) {
        Flush();
        _batchTexture = texture;
    }
    // Corners run from bottom left counter-clockwise, with y upwards, so the lower two take v1 and
    // the upper two v0. The index list below makes two triangles that share the diagonal from
    // corner 0 to corner 2.
    const Vertex v[4] = {{p[0].x, p[0].y, u0, v1, c.r, c.g, c.b, c.a},
                         {p[1].x, p[1].y, u1, v1, c.r, c.g, c.b, c.a},
                         {p[2].x, p[2].y, u1, v0, c.r, c.g, c.b, c.a},
                         {p[3].x, p[3].y, u0, v0, c.r, c.g, c.b, c.a}};
    for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back(v[i]);
}

// A convex outline in one flat colour, as a fan of triangles.
void Painter::Polygon(const FigureShape& shape) {
    if (shape.color.a <= 0 || shape.points.size() < 3) return;
    std::vector<Vec2> p(shape.points.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!_mapping.Map(shape.points[i], p[i])) return;
    }
    if (_white.id != _batchTexture) {
        Flush();
        _batchTexture = _white.id;
    }
    const Color c = shape.color;
    // Each triangle starts at point 0: five points give (0,1,2), (0,2,3) and (0,3,4), nine
    // vertices in all. This covers the shape correctly only if it is convex.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        for (std::size_t k : {std::size_t{0}, i, i + 1}) {
            _vertices.push_back({p[k].x, p[k].y, 0, 0, c.r, c.g, c.b, c.a});
        }
    }
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

Rect Offset(Rect r, float dx, float dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

// The four places an outline is drawn at, around the graphic.
constexpr float kOutlineSigns[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// ---- Canvases -----------------------------------------------------------------------------

void Painter::DrawCanvas(const Canvas& canvas, const Camera* camera) {
    if (!MakeMapping(canvas, camera, _mapping)) return;
    uilayout::Walk(canvas, [this](const Node& node) { return DrawNode(node); });
    // The open list is drawn after the whole walk, so it covers everything else in its canvas,
    // including widgets that come later in the tree. Comparing the home canvas draws it once, with
    // the right mapping.
    Dropdown* open = uilayout::OpenDropdown();
    const Canvas* home = nullptr;
    Rect ignored;
    if (open && CanvasRectOf(*open->gameObject(), ignored, &home) && home == &canvas) {
        DrawOpenDropdown(*open, 1);
    }
}

bool Painter::DrawNode(const Node& node) {
    // Alpha only falls on the way down: a branch faded out is not drawn at all.
    if (node.alpha <= 0) return false;
    const Outline* outline = Live<Outline>(*node.object);
    const FigureImage* figure = Live<FigureImage>(*node.object);
    // A figure with a look replaces the object's image and is drawn without the outline; with an
    // empty look the image is tried instead. A text on the same object comes last, on top of
    // either.
    if (figure && !figure->look.empty()) {
        DrawFigure(*figure, node);
    } else if (const Image* image = Live<Image>(*node.object)) {
        DrawImage(*image, node, outline);
    }
    if (const Text* text = Live<Text>(*node.object)) DrawText(*text, node, outline);
    return true;
}

// Returns null for a missing picture, which callers draw in flat colour. The failure is cached
// too, so a file added later is not looked for until the cache is cleared. The pointer stays valid
// while other pictures are added, since unordered_map does not move its elements.
const Texture* Painter::Picture(const std::string& sprite) {
    auto it = _pictures.find(sprite);
    if (it == _pictures.end()) {
        Texture t;
        const std::string file = FindPicture(sprite);
        int w = 0, h = 0, channels = 0;
        // The final 4 makes stb_image expand any file to RGBA, the layout Upload expects; channels
        // receives the file's own count and is not used.
        stbi_uc* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
        if (pixels) {
            t = Upload(pixels, w, h);
            stbi_image_free(pixels);
        } else {
            Log::Warning("UI: no picture '" + sprite + "' under " + Resources::AssetsRoot() +
                         "/textures; drawn as a flat colour");
        }
        it = _pictures.emplace(sprite, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

void Painter::DrawFigure(const FigureImage& figure, const Node& node) {
    for (FigureShape& shape : figure.Shapes(node.rect)) {
        shape.color = Faded(shape.color, node.alpha);
        Polygon(shape);
    }
}

void Painter::DrawImage(const Image& image, const Node& node, const Outline* outline) {
    const Texture* picture = image.sprite.empty() ? nullptr : Picture(image.sprite);
    Rect r = node.rect;
    if (picture && image.preserveAspect && picture->height > 0 && r.height > 0) {
        const float aspect =
            static_cast<float>(picture->width) / static_cast<float>(picture->height);
        const Vec2 c = r.Center();
        // Shrinks the longer side to fit and keeps the centre: a square picture in a 200 by 100
        // rect has aspect 1 against 2, so the width becomes 100 and the left edge moves in by 50.
        if (r.width / r.height > aspect) {
            r.width = r.height * aspect;
        } else {
            r.height = r.width / aspect;
        }
        r.x = c.x - r.width * 0.5f;
        r.y = c.y - r.height * 0.5f;
    }
    const float fill = Mathf::Clamp01(image.fillAmount);
    // The fill cuts from the right, and the texture range is cut with it so the picture is not
    // squeezed: a fill of 0.25 on a 200 wide rect draws 50 units showing the left quarter of the
    // picture.
    r.width *= fill;
    const GLuint texture = picture ? picture->id : _white.id;
    const Color color = Faded(image.color, node.alpha);
    if (outline) {
        // The outline fades with its graphic: an image alpha of 0.5 under a node alpha of 0.5
        // gives 0.25, and an effect alpha of 0.8 then gives 0.2. The copies go first so that the
        // graphic covers them.
        const Color edge = Faded(outline->effectColor, color.a);
        for (const auto& s : kOutlineSigns) {
            const Rect o = Offset(r, s[0] * outline->effectDistance.x,
                                  s[1] * outline->effectDistance.y);
            Quad(o, 0, 0, fill, 1, edge, texture);
        }
    }
    Quad(r, 0, 0, fill, 1, color, texture);
}

// ---- Texts --------------------------------------------------------------------------------

void Painter::Relayout(TextBlock& block, const TextSource& source, const Rect& rect) {
    // Clearing the vector alone would leave the textures allocated, so they are freed one by one
    // first.
    for (TextPiece& p : block.pieces) Free(p.texture);
    block.pieces.clear();
    block.text = source.text;
    block.color = source.color;
    block.fontSize = source.fontSize;
    block.alignment = source.alignment;
    block.richText = source.richText;
    block.width = rect.width;
    block.height = rect.height;
    block.pixelsPerUnit = _mapping.pixelsPerUnit;

    const float ppu = _mapping.pixelsPerUnit;
    const std::vector<TextRun> runs =
        source.richText ? Text::ParseRichText(source.text, source.color, source.fontSize)
                        : std::vector<TextRun>{{source.text, source.color, source.fontSize, false}};
    // Layout works in pixels, so the rect is scaled up: a box 100 units wide at 2 pixels per unit
    // is laid out 200 pixels wide.
    for (uitext::PlacedRun& run : uitext::Layout(runs, source.fontSize, ppu, rect.width * ppu,
                                                 rect.height * ppu, source.alignment)) {
        const uitext::Bitmap bitmap = uitext::Render(run.text, run.pixelSize, run.bold);
        // A run that renders to nothing gets no texture and no piece, so the pieces can be fewer
        // than the runs.
        if (bitmap.width == 0 || bitmap.height == 0) continue;
        TextPiece piece{std::move(run), Upload(bitmap.rgba.data(), bitmap.width, bitmap.height)};
        block.pieces.push_back(std::move(piece));
    }
}

// Compares everything the layout depends on, floats exactly, so any change of size or scale
// renders the text again. The node's alpha is left out on purpose of cost: it is applied at draw
// time, and a fading text keeps its textures.
bool SameSource(const TextBlock& b, const TextSource& s, const Rect& rect, float ppu) {
    return b.text == s.text && b.color == s.color && b.fontSize == s.fontSize &&
           b.alignment == s.alignment && b.richText == s.richText && b.width == rect.width &&
           b.height == rect.height && b.pixelsPerUnit == ppu;
}

void Painter::DrawTextBlock(TextBlock& block, const TextSource& source, const Rect& rect,
                            float alpha, const Outline* outline) {
    if (!SameSource(block, source, rect, _mapping.pixelsPerUnit)) Relayout(block, source, rect);
    block.used = _frame;
    const float ppu = _mapping.pixelsPerUnit;
    for (const TextPiece& p : block.pieces) {
        // Divides the pixel layout back into canvas units, which Quad maps to the screen again: at
        // 2 pixels per unit, a piece 30 pixels in starts 15 units from the rect's corner.
        const Rect r{rect.x + p.run.x / ppu, rect.y + p.run.y / ppu,
                     static_cast<float>(p.texture.width) / ppu,
                     static_cast<float>(p.texture.height) / ppu};
        // Render is given no colour, so the run's own colour, including one set by rich text, is
        // applied here as a tint.
        const Color color = Faded(p.run.color, alpha);
        if (outline) {
            const Color edge = Faded(outline->effectColor, color.a);
            for (const auto& s : kOutlineSigns) {
                const Rect o = Offset(r, s[0] * outline->effectDistance.x,
                                      s[1] * outline->effectDistance.y);
                Quad(o, 0, 0, 1, 1, edge, p.texture.id);
            }
        }
        Quad(r, 0, 0, 1, 1, color, p.texture.id);
    }
}

void Painter::DrawText(const Text& text, const Node& node, const Outline* outline) {
    if (text.text.empty()) return;
    TextBlock& block = _texts[text.Slot()];
    // A slot can pass to another Text after its first owner is gone. The generation tells them
    // apart, and the old owner's textures are freed before the block is overwritten.
    if (block.generation != text.Generation()) {
        for (TextPiece& p : block.pieces) Free(p.texture);
        block = TextBlock{};
        block.generation = text.Generation();
    }
    const TextSource source{text.text, text.color, text.fontSize, text.alignment, text.richText};
    DrawTextBlock(block, source, node.rect, node.alpha, outline);
}

// The open list: one row per option below the box, in the colours the dropdown gives them,
// labels in the caption's size.
void Painter::DrawOpenDropdown(const Dropdown& dropdown, float alpha) {
    const Text* caption = dropdown.captionText.Get();
    const Color textColor = dropdown.OptionTextColor();
    for (int i = 0; i < static_cast<int>(dropdown.options.size()); ++i) {
        const Rect row = dropdown.OptionRect(i);
        const int size = caption ? caption->fontSize
                                 : std::max(1, static_cast<int>(row.height * 0.5f));
        Color rowColor = dropdown.OptionColor(i);
        // The list's alpha replaces the one in the option's colour; DrawCanvas passes 1, so the
        // rows are opaque.
        rowColor.a = alpha;
        Quad(row, 0, 0, 1, 1, rowColor, _white.id);
        // The top bit keeps these keys apart from the plain slot numbers DrawText uses. Option 2
        // of the dropdown in slot 3 gets the low bits 0x30002. No generation is needed: if the key
        // is reused with other contents, SameSource notices and the label is laid out again.
        const std::uint64_t key = (std::uint64_t{1} << 63) |
                                  (static_cast<std::uint64_t>(dropdown.Slot()) << 16) |
                                  static_cast<std::uint64_t>(i & 0xFFFF);
        const Rect label{row.x + kDropdownTextInset, row.y, row.width - kDropdownTextInset,
                         row.height};
        const TextSource source{dropdown.options[static_cast<std::size_t>(i)], textColor, size,
                                TextAnchor::MiddleLeft, false};
        DrawTextBlock(_texts[key], source, label, alpha, nullptr);
    }
}

}  // namespace

void UI::Draw() {
    if (Canvas::RootCanvases().empty()) return;
    Painter& painter = ThePainter();
    // When Begin fails it has changed none of the saved GL switches, so End must not run.
    if (!painter.Begin()) return;
    const Camera* camera = Camera::Main();
    // Later canvases are drawn over earlier ones. The camera may be null here; MakeMapping deals
    // with that for each canvas.
    for (const Canvas* canvas : Canvas::RootCanvases()) painter.DrawCanvas(*canvas, camera);
    painter.End();
}

// Has to be called while the window's GL context is still current for the GL objects to be
// deleted. A later Draw sets everything up again.
void UI::ReleaseGraphics() { ThePainter().Release(); }

}  // namespace platform
