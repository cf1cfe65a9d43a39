// The OpenGL 3.3 core backend. World space is the engine's left-handed space; the camera's projection
// (Camera::perspective) is the only conversion to GL, and front faces wind clockwise.
#include <SDL.h>
#include "engine/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer_gpu.h"
#include "engine/scene/gameobject.h"

namespace moat {

namespace {

// Strides count floats, and the buffer calls multiply them by 4 for bytes. Each must equal the sum
// of its parts and match the attribute pointers and shader locations: a surface vertex is 3 + 3 +
// 2 = 8 floats, so 32 bytes. Changing one without the others makes the GPU read shifted data.
constexpr int kMeshStride = 8;      // position 3, normal 3, uv 2
constexpr int kInstanceFloats = 25; // model matrix 16, normal matrix 9
constexpr int kFxStride = 9;        // position 3, uv 2, colour 4
constexpr int kUiStride = 8;        // position 2, uv 2, colour 4

// Locations 0 to 2 come from the mesh buffer and 3 to 9 from the instance data or, for a single
// draw, from constant attributes; drawGeometry sets both up. With uWorldUV at 2, a wall facing x
// shows at y 1, z 3 the coordinate (1.5, 0.5) before the material's scale and offset. The normal
// may leave here with any length, since the fragment shader normalises it.
const char* kSurfaceVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec3 iN0;
layout(location = 8) in vec3 iN1;
layout(location = 9) in vec3 iN2;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform float uWorldUV;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iN0, iN1, iN2) * aNormal;
    vec2 uv = aUV;
    if (uWorldUV > 0.0) {
        // Project the world position along the surface's main axis, so that any size of wall shows
        // the texture at the same scale.
        vec3 n = abs(vNormal);
        if (n.x >= n.y && n.x >= n.z) uv = w.zy;
        else if (n.y >= n.z) uv = w.xz;
        else uv = w.xy;
        uv /= uWorldUV;
    }
    vUV = uv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * w;
}
)";

// Built in several variants through LIT, LIGHTS and BRIGHTNESS. A light with range 10 has w 0.01,
// so at distance 5 x is 1 - 25 * 0.01 = 0.75 and the fall-off x * x about 0.56; at distance 10 it
// reaches exactly 0. The brightness power joins the square root in one pow: linear 0.25 shows as
// 0.5 at power 1, and as about 0.71 at power 0.5 (brightness 2).
const char* kSurfaceFS = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
// Every kind of light goes through the same few lines, with no branch: on software GL each branch of a
// shader costs both of its sides. A directional light is a "point" in its own direction with no
// fall-off (w 0); a light that is no spot has a cone that lets everything through.
uniform vec4 uLightPos[8];    // xyz position, w 1; a directional light: xyz towards the light, w 0
uniform vec4 uLightColor[8];  // rgb colour times intensity, w 1 / range^2 (0: no fall-off)
uniform vec4 uLightDir[8];    // xyz the spot's direction, w the cone's scale (0: no cone)
uniform float uLightCone[8];  // the cone's offset: clamp(cos * scale + offset) is its soft edge (1: no cone)
uniform vec3 uEye;
uniform vec3 uFog;            // start, 1 / (end - start), 1 on (0 off)
uniform vec3 uFogColor;       // in linear light
uniform float uExposure;      // scales the lit colour before it is encoded for the screen
uniform float uBrightness;    // the player's brightness: a power on the encoded colour (1: none)
out vec4 oColor;
// Colours and textures are authored as they look on screen; lighting and fog add up in linear light
// and the result is encoded for the screen again, so a dim lamp still shows the room around it.
// A gamma of 2 (square and square root) is close enough to the screen's and cheap on software GL.
vec3 toLinear(vec3 c) { return c * c; }
void main() {
    vec4 base = texture(uTex, vUV) * uColor;
    base.rgb = toLinear(base.rgb);
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    // LIGHTS is the draw's number of lights: a loop of known length unrolls, and each light's
    // uniforms are read straight, not looked up lane by lane as a loop of unknown length makes them.
    for (int i = 0; i < LIGHTS; i++) {
        vec4 lp = uLightPos[i];
        vec3 d = lp.xyz - vWorld * lp.w;
        float dist2 = max(dot(d, d), 1e-6);
        vec3 L = d * inversesqrt(dist2);
        float x = clamp(1.0 - dist2 * uLightColor[i].w, 0.0, 1.0);
        float edge = clamp(dot(-L, uLightDir[i].xyz) * uLightDir[i].w + uLightCone[i], 0.0, 1.0);
        float att = x * x * (edge * edge * (3.0 - 2.0 * edge));
        light += uLightColor[i].rgb * (max(dot(n, L), 0.0) * att);
    }
    vec3 rgb = base.rgb * light * uExposure + uEmission;
#else
    vec3 rgb = base.rgb + uEmission;
#endif
    float f = clamp((length(vWorld - uEye) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    rgb = mix(rgb, uFogColor, f);
    // The power keeps black black and white white and lifts (or sinks) what lies between; at the
    // usual brightness of 1 it is the square root alone.
#ifdef BRIGHTNESS
    oColor = vec4(pow(max(rgb, vec3(0.0)), vec3(0.5 * uBrightness)), base.a);
#else
    oColor = vec4(sqrt(max(rgb, vec3(0.0))), base.a);
#endif
}
)";

const char* kFxVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Works on screen-encoded colours throughout, unlike the surface shader, so the fog colour must
// arrive here as authored and not squared. The brightness power touches only rgb; alpha stays as
// it is, so the setting does not change how strongly a particle covers what is behind it.
const char* kFxFS = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uEye;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform float uAdditive;
uniform float uBrightness;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    c.rgb = pow(max(c.rgb, vec3(0.0)), vec3(uBrightness));
    if (uFog.z > 0.5) {
        float f = clamp((length(vWorld - uEye) - uFog.x) * uFog.y, 0.0, 1.0);
        // Added light fades out in fog; blended smoke takes the fog's colour.
        c.rgb = uAdditive > 0.5 ? c.rgb * (1.0 - f) : mix(c.rgb, uFogColor, f);
    }
    oColor = c;
}
)";

// Positions are pixels with y growing downwards, so y is flipped on the way to clip space: on an
// 800 by 600 screen the point (400, 150) becomes (0, 0.5).
const char* kUiVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    // UI coordinates count rows from the top of the image; textures are stored bottom row first.
    oColor = texture(uTex, vec2(vUV.x, 1.0 - vUV.y)) * vColor;
}
)";

// Returns 0 on failure, with the driver's log in `error`, and has then already deleted the shader.
// On success `error` is left alone and the caller owns the shader.
GLuint compile(GLenum kind, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The defines go in front of the source, because the #ifdef lines and the LIGHTS loop bound are
// settled at compile time. Returns 0 with `error` filled if any stage fails, and leaves no GL
// object behind in that case.
GLuint link(const char* vs, const char* fs, const char* defines, std::string& error) {
    std::string head = std::string(gl::kShaderHeader) + defines;
    GLuint v = compile(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program itself is deleted,
    // so the program is all the caller has to free.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One compiled variant of the surface shader with its uniform locations. GL gives -1 for a uniform
// the variant does not use (the light arrays in an unlit one, for instance) and ignores writes to
// -1, so drawCamera can set the same uniforms on every variant without asking which has what.
struct SurfaceProgram {
    GLuint id = 0;
    GLint viewProj, texST, worldUV, tex, color, emission, ambient, lightPos, lightColor, lightDir,
        lightCone, eye, fog, fogColor, exposure, brightness;
    bool init(const char* defines, std::string& error) {
        id = link(kSurfaceVS, kSurfaceFS, defines, error);
        if (!id) return false;
        auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
        viewProj = u("uViewProj");
        texST = u("uTexST");
        worldUV = u("uWorldUV");
        tex = u("uTex");
        color = u("uColor");
        emission = u("uEmission");
        ambient = u("uAmbient");
        lightPos = u("uLightPos");
        lightColor = u("uLightColor");
        lightDir = u("uLightDir");
        lightCone = u("uLightCone");
        eye = u("uEye");
        fog = u("uFog");
        fogColor = u("uFogColor");
        exposure = u("uExposure");
        brightness = u("uBrightness");
        return true;
    }
};

// The GPU copy of one mesh. The owner is a weak pointer, so this cache does not keep a mesh alive:
// once it has expired, sweep frees the buffers, and until then it lets mesh() tell a new mesh at a
// reused address from the old one.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    uint64_t version = 0;
    GLuint vbo = 0, ibo = 0, vao = 0;
};

// The instance buffer of one static batch, with a VAO that joins it to the mesh's vertex buffer.
// It has its own VAO because the mesh's own one must leave the instance attributes switched off
// for single draws.
struct GpuBatch {
    GLuint vao = 0, instances = 0;
    GLuint meshVbo = 0;  // the mesh buffer the VAO was made with
    uint64_t version = 0;
    GLsizei count = 0;
};

// Cache entries are keyed by the image's address, so serial and version must both match before the
// texture is reused. lastUsed is the frame number of the last request, which sweep uses to age it
// out.
struct GpuTexture {
    GLuint id = 0;
    uint64_t serial = 0, version = 0;
    uint64_t lastUsed = 0;
};

// Works on whatever is bound: each pointer call stores the current GL_ARRAY_BUFFER in the current
// VAO. Bind both first; afterwards another array buffer can be bound without disturbing these
// three attributes. The byte offsets 0, 12 and 24 follow from 3 floats of position and 3 of
// normal.
void setMeshAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride * 4, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride * 4, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kMeshStride * 4, reinterpret_cast<void*>(24));
}

// Owns the GL objects behind the renderer and caches meshes, textures and batch instances by what
// they were made from, uploading on first use or change. beginFrame has to come first in a frame,
// as it stores the sizes and settings the rest reads; drawCamera then draws a plan into the scene
// target, endScene brings that to the window, and drawOverlay goes on top at full size. Overlay
// before endScene would be painted over by a scaled scene. All of it needs the GL context to be
// current.
class GlGpu final : public Renderer::Gpu {
public:
    bool init(std::string& error);
    ~GlGpu() override;
    void beginFrame(int width, int height, float scale, const RenderSettings& settings) override;
    void drawCamera(const Camera& cam, float aspect, const FramePlan& plan, const Renderer& r,
                    RenderStats& stats) override;
    void endScene() override;
    void drawOverlay(const UIDrawList& list, RenderStats& stats) override;
    bool readFrame(Image& out) override;
    void releaseBatch(uint64_t id) override;

private:
    GpuMesh* mesh(const MeshPtr& m);
    GLuint texture(const Image* img);
    void useSurface(const SurfaceProgram& p, const Material& m);
    void setLights(const SurfaceProgram& p, const DrawItem& item, const Renderer& r);
    void setBlend(bool blended, bool additive);
    void drawFx(const std::vector<float>& verts, const Image* tex, bool additive, RenderStats& stats);
    // Binds the item's mesh (and instances) and draws it with the program in use.
    void drawGeometry(const DrawItem& it, RenderStats& stats);
    void sweep();

    // [0] at the usual brightness, [1] with the player's brightness power; the lit ones by number of lights.
    SurfaceProgram m_lit[2][Renderer::kMaxLights + 1], m_unlit[2];
    GLuint m_fx = 0, m_ui = 0;
    GLint m_fxViewProj, m_fxTex, m_fxEye, m_fxFog, m_fxFogColor, m_fxAdditive, m_fxBrightness, m_uiScreen, m_uiTex;
    GLuint m_white = 0, m_dot = 0;
    GLuint m_fxVao = 0, m_fxVbo = 0, m_uiVao = 0, m_uiVbo = 0;
    GLuint m_fbo = 0, m_fboColor = 0, m_fboDepth = 0;
    // The size the off-screen buffers were last allocated at. beginFrame compares it with the
    // wanted scene size and reallocates only on a difference.
    int m_fboW = 0, m_fboH = 0;
    // m_w and m_h are the window's size, used by the overlay and readFrame; the scene size is what
    // the cameras draw into and equals the window's unless m_scaled is set.
    int m_w = 0, m_h = 0, m_sceneW = 0, m_sceneH = 0;
    bool m_scaled = false;
    RenderSettings m_settings;
    Mat4 m_viewProj{1.0f};
    Vec3 m_eye{0, 0, 0};
    Vec3 m_camRight{1, 0, 0}, m_camUp{0, 1, 0};
    uint64_t m_frame = 0;
    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuBatch> m_batches;
    std::unordered_map<const Image*, GpuTexture> m_textures;
    // A reused vertex buffer on the CPU side, shared by mesh(), the particle and line path and
    // drawOverlay. Its contents last only until the next of these runs, so each has to upload what
    // it wrote before calling another that fills it.
    std::vector<float> m_scratch;
};

// Leaves the new texture bound to the active unit, so callers must bind what they want to draw
// with afterwards. The minification filter may name mip levels only if they were generated; a
// texture that asks for missing levels counts as incomplete and does not sample properly.
GLuint makeTexture(int w, int h, const uint8_t* rgba, bool smooth, bool repeat, bool mips) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    if (mips) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Nearest mip level: nearly the look of trilinear at a fraction of its cost in software.
        min = smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return t;
}

// Makes a VAO and an empty buffer for vertices that are rewritten at each draw. The first number
// of each pair is an attribute's float count; locations and offsets follow from the order. {3, 2,
// 4} gives locations 0, 1, 2 at bytes 0, 12 and 20 with a stride of 36, so the list has to follow
// the shader's layout and add up to the stride.
void setupStream(GLuint& vao, GLuint& vbo, int stride, std::initializer_list<std::pair<int, int>> attrs) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    int loc = 0, offset = 0;
    for (auto [count, unused] : attrs) {
        (void)unused;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, count, GL_FLOAT, GL_FALSE, stride * 4, reinterpret_cast<void*>(static_cast<intptr_t>(offset * 4)));
        offset += count;
        loc++;
    }
    glBindVertexArray(0);
}

// Compiles everything up front: for each of the two brightness variants one unlit program and nine
// lit ones (0 to 8 lights), 20 in all, plus the effects and UI programs. Stops at the first
// failure with `error` set; what was made until then is freed by the destructor.
bool GlGpu::init(std::string& error) {
    for (int b = 0; b < 2; b++) {
        const std::string bright = b ? "#define BRIGHTNESS 1\n" : "";
        if (!m_unlit[b].init(bright.c_str(), error)) return false;
        for (int n = 0; n <= Renderer::kMaxLights; n++) {
            const std::string defines = "#define LIT 1\n#define LIGHTS " + std::to_string(n) + "\n" + bright;
            if (!m_lit[b][n].init(defines.c_str(), error)) return false;
        }
    }
    m_fx = link(kFxVS, kFxFS, "", error);
    if (!m_fx) return false;
    m_ui = link(kUiVS, kUiFS, "", error);
    if (!m_ui) return false;
    m_fxViewProj = glGetUniformLocation(m_fx, "uViewProj");
    m_fxTex = glGetUniformLocation(m_fx, "uTex");
    m_fxEye = glGetUniformLocation(m_fx, "uEye");
    m_fxFog = glGetUniformLocation(m_fx, "uFog");
    m_fxFogColor = glGetUniformLocation(m_fx, "uFogColor");
    m_fxAdditive = glGetUniformLocation(m_fx, "uAdditive");
    m_fxBrightness = glGetUniformLocation(m_fx, "uBrightness");
    m_uiScreen = glGetUniformLocation(m_ui, "uScreen");
    m_uiTex = glGetUniformLocation(m_ui, "uTex");

    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = makeTexture(1, 1, white, false, true, false);
    // A soft round dot for particles without a texture.
    constexpr int kDot = 32;
    std::vector<uint8_t> dot(kDot * kDot * 4);
    for (int y = 0; y < kDot; y++) {
        for (int x = 0; x < kDot; x++) {
            float dx = (x + 0.5f) / kDot * 2 - 1, dy = (y + 0.5f) / kDot * 2 - 1;
            // Alpha falls from the centre to 0 at the inscribed circle, and the clamp keeps the
            // corners, which lie beyond distance 1, at 0. Squaring softens the rim: the pixel at x
            // 23, y 15 lies 0.47 from the centre, so a is 0.53 and its alpha byte 71.
            float a = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &dot[(y * kDot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * 255.0f);
        }
    }
    m_dot = makeTexture(kDot, kDot, dot.data(), true, false, false);
    // The float counts here repeat the inputs of kFxVS and, on the next line, kUiVS. Both streams
    // carry colour as four floats, not bytes.
    setupStream(m_fxVao, m_fxVbo, kFxStride, {{3, 0}, {2, 0}, {4, 0}});
    setupStream(m_uiVao, m_uiVbo, kUiStride, {{2, 0}, {2, 0}, {4, 0}});

    // These three are set once and nothing else in the class changes them; later code only
    // switches culling and the depth test on or off. With GL_LEQUAL a fragment at exactly the
    // stored depth still passes, so a later draw of the same surface shows.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    return glGetError() == GL_NO_ERROR || true;
}

GlGpu::~GlGpu() {
    // If the window (and its context) went first, the driver has freed everything already, and any
    // GL call now would have no context to go to.
    if (!SDL_GL_GetCurrentContext()) return;
    for (auto& [k, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, b] : m_batches) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.instances);
    }
    for (auto& [k, t] : m_textures) glDeleteTextures(1, &t.id);
    GLuint texs[2] = {m_white, m_dot};
    glDeleteTextures(2, texs);
    glDeleteVertexArrays(1, &m_fxVao);
    glDeleteBuffers(1, &m_fxVbo);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiVbo);
    if (m_fbo) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(1, &m_fboColor);
        glDeleteRenderbuffers(1, &m_fboDepth);
    }
    // Also runs after an init that stopped half way: programs never linked have id 0, and GL
    // ignores a delete of 0.
    for (int k = 0; k < 2; k++) {
        for (const SurfaceProgram& p : m_lit[k]) glDeleteProgram(p.id);
        glDeleteProgram(m_unlit[k].id);
    }
    glDeleteProgram(m_fx);
    glDeleteProgram(m_ui);
}

// Returns the GPU copy of a mesh, uploading it when it is new or changed. The pointer stays valid
// while other meshes are added, since an unordered_map does not move its elements; only sweep
// removes entries. An upload unbinds the current VAO, so callers must call this before they bind
// their own.
GpuMesh* GlGpu::mesh(const MeshPtr& m) {
    GpuMesh& g = m_meshes[m.get()];
    // A new mesh at a freed mesh's address, or changed data: upload again.
    if (g.vbo && g.version == m->version && g.owner.lock() == m) return &g;
    // On a re-upload the buffer names stay and only their contents are replaced, so batch VAOs
    // that point at this vertex buffer remain valid.
    if (!g.vbo) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = m;
    g.version = m->version;
    std::vector<float>& v = m_scratch;
    v.assign(m->positions.size() * kMeshStride, 0.0f);
    for (size_t i = 0; i < m->positions.size(); i++) {
        float* p = &v[i * kMeshStride];
        p[0] = m->positions[i].x;
        p[1] = m->positions[i].y;
        p[2] = m->positions[i].z;
        // Normals and texture coordinates may be shorter than the positions; vertices without them
        // keep the zeros from the assign above.
        if (i < m->normals.size()) {
            p[3] = m->normals[i].x;
            p[4] = m->normals[i].y;
            p[5] = m->normals[i].z;
        }
        if (i < m->uvs.size()) {
            p[6] = m->uvs[i].x;
            p[7] = m->uvs[i].y;
        }
    }
    // The VAO must be bound before the index buffer, because the GL_ELEMENT_ARRAY_BUFFER binding
    // is part of the VAO. Unbinding it at the end keeps later index buffer binds from changing
    // this mesh.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * 4), m->indices.data(),
                 GL_STATIC_DRAW);
    setMeshAttributes();
    glBindVertexArray(0);
    return &g;
}

// Returns the texture for an image, uploading it if needed. A null image, one without size or one
// with fewer bytes than width * height * 4 gives the white texture, so callers need no check and
// the row copy below cannot read past the data. An upload leaves its texture bound.
GLuint GlGpu::texture(const Image* img) {
    if (!img || img->width <= 0 || img->height <= 0 ||
        img->rgba.size() < static_cast<size_t>(img->width) * img->height * 4)
        return m_white;
    GpuTexture& t = m_textures[img];
    t.lastUsed = m_frame;
    if (t.id && t.serial == img->serial && t.version == img->version) return t.id;
    // A changed image gets a whole new texture, since its size, filter and wrap mode may differ
    // from before as well as its pixels.
    if (t.id) glDeleteTextures(1, &t.id);
    // Stored bottom row first, so that texture coordinate (0, 0) is the image's bottom left.
    std::vector<uint8_t> flipped(img->rgba.size());
    const size_t row = static_cast<size_t>(img->width) * 4;
    for (int y = 0; y < img->height; y++)
        std::memcpy(&flipped[(img->height - 1 - y) * row], &img->rgba[y * row], row);
    // Mip levels are made only for images that are both smooth and repeating; others keep their
    // plain filter at every distance.
    t.id = makeTexture(img->width, img->height, flipped.data(), img->smooth, img->repeat, img->smooth && img->repeat);
    t.serial = img->serial;
    t.version = img->version;
    return t.id;
}

// A batch gets its GPU side only when it is first drawn, so an unknown id is normal and does
// nothing.
void GlGpu::releaseBatch(uint64_t id) {
    auto it = m_batches.find(id);
    if (it == m_batches.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.instances);
    m_batches.erase(it);
}

void GlGpu::sweep() {
    // Images and meshes that are gone (or unused for a while) give their GPU memory back.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // As sweep runs at every 300th frame, a texture goes between 601 and 900 frames after its
        // last use. If it is wanted again later, texture() simply uploads it anew.
        if (m_frame - it->second.lastUsed > 600) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // A mesh is kept for as long as anything owns it, drawn or not. A static batch holds its
        // mesh by MeshPtr, so the buffers behind a live batch's VAO are not taken away here.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Chooses and clears the target for this frame: the window itself at full scale, or a smaller
// off-screen buffer that endScene stretches. The settings are copied, so a change made during the
// frame shows from the next one on.
void GlGpu::beginFrame(int width, int height, float scale, const RenderSettings& settings) {
    m_frame++;
    if (m_frame % 300 == 0) sweep();
    m_w = width;
    m_h = height;
    m_settings = settings;
    m_scaled = scale < 0.999f;
    if (m_scaled) {
        // Rounds down but never below 1: a width of 1279 at scale 0.5 gives 639. The lower bound
        // matters because a zero-sized attachment would leave the framebuffer incomplete.
        m_sceneW = std::max(1, static_cast<int>(width * scale));
        m_sceneH = std::max(1, static_cast<int>(height * scale));
        if (!m_fbo || m_fboW != m_sceneW || m_fboH != m_sceneH) {
            if (!m_fbo) {
                glGenFramebuffers(1, &m_fbo);
                glGenRenderbuffers(1, &m_fboColor);
                glGenRenderbuffers(1, &m_fboDepth);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, m_fboColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_sceneW, m_sceneH);
            glBindRenderbuffer(GL_RENDERBUFFER, m_fboDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_sceneW, m_sceneH);
            glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_fboColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_fboDepth);
            m_fboW = m_sceneW;
            m_fboH = m_sceneH;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        // If the driver does not accept the off-screen buffer, the frame is drawn straight to the
        // window at full size. m_scaled then has to go back to false, or endScene would copy from
        // the unusable buffer.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            m_scaled = false;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // A test of its own and not part of the else above, because the failed framebuffer check also
    // lands here and needs the window's size.
    if (!m_scaled) {
        m_sceneW = width;
        m_sceneH = height;
    }
    glViewport(0, 0, m_sceneW, m_sceneH);
    // glClear obeys both the scissor rectangle and the depth mask. Either one left over from
    // earlier drawing would leave part of the old picture or all of the old depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Blended draws still test against depth but do not write it, so opaque things hide them while
// they do not hide each other. Because the mask also governs glClear, drawing code ends with
// setBlend(false, false).
void GlGpu::setBlend(bool blended, bool additive) {
    if (blended) {
        glEnable(GL_BLEND);
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

// Writes to the program currently in use, so `p` must be bound already. texture() may upload and
// bind on its own; it runs as the argument, before the outer bind, which therefore has the last
// word.
void GlGpu::useSurface(const SurfaceProgram& p, const Material& m) {
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform4f(p.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
    glUniform1f(p.worldUV, m.worldUVUnits);
    glBindTexture(GL_TEXTURE_2D, texture(m.mainTexture.get()));
}

// Packs the item's lights into the arrays the surface shader reads; `p` must be in use. The arrays
// hold 8 lights, so lightCount must not exceed that, and item.lights must index the frameLights()
// of this same frame.
void GlGpu::setLights(const SurfaceProgram& p, const DrawItem& item, const Renderer& r) {
    float pos[32], col[32], dir[32], cone[8];
    const auto& lights = r.frameLights();
    for (int i = 0; i < item.lightCount; i++) {
        const Renderer::LightData& l = lights[static_cast<size_t>(item.lights[i])];
        const bool directional = l.type == LightType::Directional;
        // A directional light shines along its direction from everywhere: the shader's "position" is
        // the way towards it, with no fall-off.
        const Vec3 at = directional ? -l.direction : l.position;
        pos[i * 4 + 0] = at.x;
        pos[i * 4 + 1] = at.y;
        pos[i * 4 + 2] = at.z;
        pos[i * 4 + 3] = directional ? 0.0f : 1.0f;
        col[i * 4 + 0] = l.color.r;
        col[i * 4 + 1] = l.color.g;
        col[i * 4 + 2] = l.color.b;
        col[i * 4 + 3] = directional ? 0.0f : 1.0f / (l.range * l.range);
        dir[i * 4 + 0] = l.direction.x;
        dir[i * 4 + 1] = l.direction.y;
        dir[i * 4 + 2] = l.direction.z;
        // The cone's soft edge runs from the outer cosine (nothing) to the inner one (full strength).
        if (l.type == LightType::Spot) {
            // Turns the two cosines into a scale and an offset for the shader. Outer 0.8 and inner
            // 0.9 give 10 and -8, so a cosine of 0.85 yields 0.5, 0.8 yields 0 and 0.9 yields 1.
            // The lower bound avoids a division by zero for a cone whose two angles are equal.
            const float scale = 1.0f / std::max(1e-6f, l.cosInner - l.cosOuter);
            dir[i * 4 + 3] = scale;
            cone[i] = -l.cosOuter * scale;
        } else {
            // Scale 0 and offset 1 make the edge term 1 in every direction, so point and
            // directional lights pass through the cone formula unchanged.
            dir[i * 4 + 3] = 0.0f;
            cone[i] = 1.0f;
        }
    }
    if (item.lightCount > 0) {
        glUniform4fv(p.lightPos, item.lightCount, pos);
        glUniform4fv(p.lightColor, item.lightCount, col);
        glUniform4fv(p.lightDir, item.lightCount, dir);
        glUniform1fv(p.lightCone, item.lightCount, cone);
    }
}

// Draws one camera's plan in the order given, without sorting. Per-camera uniforms are set once
// for all programs that may be needed, and each item then switches program, blending, material and
// lights.
void GlGpu::drawCamera(const Camera& cam, float aspect, const FramePlan& plan, const Renderer& r, RenderStats& stats) {
    glViewport(0, 0, m_sceneW, m_sceneH);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClear::Skybox:
            glClearColor(m_settings.skyColor.r, m_settings.skyColor.g, m_settings.skyColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours drawn so far but forgets their depth, so this camera's things land on
        // top of those of the cameras before it.
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }
    m_viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
    m_eye = cam.transform().position();
    m_camRight = cam.transform().right();
    m_camUp = cam.transform().up();
    const RenderSettings& s = m_settings;
    // Keeps the division below finite when the fog's end is at or before its start. With start 0
    // and end 300 the factor is 1/300, so something 150 units away is half fogged.
    const float fogSpan = std::max(1e-4f, s.fogEndDistance - s.fogStartDistance);
    const float power = brightnessPower(s.brightness);
    // Picks the programs without the pow while the brightness is at its usual 1, as the square
    // root alone is cheaper. The small tolerance takes up float rounding.
    const int variant = std::abs(power - 1.0f) > 1e-6f ? 1 : 0;
    const SurfaceProgram* litPrograms = m_lit[variant];
    const SurfaceProgram& unlitProgram = m_unlit[variant];
    std::vector<const SurfaceProgram*> surfaces{&unlitProgram};
    for (int n = 0; n <= Renderer::kMaxLights; n++) surfaces.push_back(&litPrograms[n]);
    // Uniform values belong to a program, not to the context, so each of the ten variants that
    // this camera may use needs its own copy.
    for (const SurfaceProgram* p : surfaces) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &m_viewProj[0][0]);
        glUniform3f(p->eye, m_eye.x, m_eye.y, m_eye.z);
        glUniform3f(p->fog, s.fogStartDistance, 1.0f / fogSpan, s.fog ? 1.0f : 0.0f);
        // The fog's colour in linear light, as the shader mixes it.
        glUniform3f(p->fogColor, s.fogColor.r * s.fogColor.r, s.fogColor.g * s.fogColor.g, s.fogColor.b * s.fogColor.b);
        glUniform1f(p->exposure, s.exposure);
        glUniform1f(p->brightness, power);
        glUniform3f(p->ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
        glUniform1i(p->tex, 0);
    }
    glUseProgram(m_fx);
    glUniformMatrix4fv(m_fxViewProj, 1, GL_FALSE, &m_viewProj[0][0]);
    glUniform3f(m_fxEye, m_eye.x, m_eye.y, m_eye.z);
    glUniform3f(m_fxFog, s.fogStartDistance, 1.0f / fogSpan, s.fog ? 1.0f : 0.0f);
    // Passed as authored, not squared as for the surfaces, because the effects shader mixes
    // colours in screen encoding.
    glUniform3f(m_fxFogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform1f(m_fxBrightness, brightnessPower(s.brightness));
    glUniform1i(m_fxTex, 0);

    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    // No program is named 0, so the first item always binds its own, whatever the setup above left
    // in use.
    GLuint current = 0;
    auto use = [&](GLuint prog) {
        if (prog != current) {
            glUseProgram(prog);
            current = prog;
        }
    };

    for (const DrawItem& it : plan.items) {
        if (it.kind == DrawItem::Kind::Particles || it.kind == DrawItem::Kind::Line) {
            glDisable(GL_CULL_FACE);
            use(m_fx);
            m_scratch.clear();
            const Image* tex = nullptr;
            bool additive = false;
            if (it.kind == DrawItem::Kind::Particles) {
                const ParticleSystem& ps = *it.particles;
                tex = ps.texture.get();
                additive = ps.additive;
                for (const ParticleSystem::Particle& p : ps.particles()) {
                    Vec4 c = ps.colorAt(p.age / p.lifetime);
                    // Half the size along the camera's right and up axes, so the quad faces the
                    // camera and a size of 2 reaches 1 unit to each side of the position.
                    Vec3 rx = m_camRight * (p.size * 0.5f), uy = m_camUp * (p.size * 0.5f);
                    Vec3 corners[4] = {p.position - rx - uy, p.position + rx - uy, p.position + rx + uy, p.position - rx + uy};
                    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int k : {0, 1, 2, 0, 2, 3}) {
                        m_scratch.insert(m_scratch.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                                           c.r, c.g, c.b, c.a});
                    }
                }
            } else {
                const LineRenderer& l = *it.line;
                const int n = l.positionCount();
                // Fewer than two points give no segment, so the loop does not run and the division
                // by n - 1 is never by zero. Five points put the ends of the first segment at 0
                // and 0.25 of the width and colour ramp.
                for (int i = 0; i + 1 < n; i++) {
                    Vec3 a = l.worldPosition(i), b = l.worldPosition(i + 1);
                    float ta = static_cast<float>(i) / (n - 1), tb = static_cast<float>(i + 1) / (n - 1);
                    float wa = glm::mix(l.startWidth, l.endWidth, ta) * 0.5f;
                    float wb = glm::mix(l.startWidth, l.endWidth, tb) * 0.5f;
                    Vec4 ca = glm::mix(l.startColor, l.endColor, ta), cb = glm::mix(l.startColor, l.endColor, tb);
                    // At right angles to both the segment and the line from its middle to the eye,
                    // which turns the ribbon's flat side to the camera. It is worked out per
                    // segment, so neighbouring segments that bend do not share corner points.
                    Vec3 side = normalizeSafe(glm::cross(b - a, m_eye - (a + b) * 0.5f));
                    Vec3 v[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
                    Vec4 c[4] = {ca, ca, cb, cb};
                    for (int k : {0, 1, 2, 0, 2, 3}) {
                        m_scratch.insert(m_scratch.end(), {v[k].x, v[k].y, v[k].z, 0.5f, 0.5f, c[k].r, c[k].g, c[k].b, c[k].a});
                    }
                }
            }
            glUniform1f(m_fxAdditive, additive ? 1.0f : 0.0f);
            setBlend(true, additive);
            // m_scratch already holds this item's vertices here; texture() may upload an image at
            // this point, but it uses a buffer of its own and leaves them intact.
            glBindTexture(GL_TEXTURE_2D, it.kind == DrawItem::Kind::Particles ? (tex ? texture(tex) : m_dot) : m_white);
            drawFx(m_scratch, nullptr, additive, stats);
            continue;
        }

        const Material& m = *it.material;
        const bool lit = m.shader() == ShaderKind::Lit || m.shader() == ShaderKind::Transparent;
        // The program is compiled for exactly this number of lights, so setLights has to fill as
        // many entries as its loop reads.
        const SurfaceProgram& prog = lit ? litPrograms[std::clamp(it.lightCount, 0, Renderer::kMaxLights)] : unlitProgram;
        use(prog.id);
        glEnable(GL_CULL_FACE);
        setBlend(m.transparentShader(), false);
        useSurface(prog, m);
        if (lit) setLights(prog, it, r);
        drawGeometry(it, stats);
    }
    glBindVertexArray(0);
    setBlend(false, false);
}

void GlGpu::drawGeometry(const DrawItem& it, RenderStats& stats) {
    // With an index buffer bound, GL takes this pointer as a byte offset into it: first index 36
    // becomes byte 144, at 4 bytes per 32-bit index.
    const void* first = reinterpret_cast<const void*>(static_cast<uintptr_t>(it.subMesh.firstIndex) * 4);
    const GLsizei count = static_cast<GLsizei>(it.subMesh.indexCount);

    if (it.kind == DrawItem::Kind::Batch) {
        const StaticBatch& b = *it.batch;
        // Comes before the batch's VAO is bound, since an upload inside mesh() ends by unbinding.
        GpuMesh* gm = mesh(b.mesh);
        GpuBatch& gb = m_batches[b.id];
        // The VAO has the mesh's vertex buffer baked in. When the mesh's GPU copy was freed and
        // made again under another name, the VAO must be pointed at the new buffers.
        if (!gb.vao || gb.meshVbo != gm->vbo) {
            if (!gb.vao) {
                glGenVertexArrays(1, &gb.vao);
                glGenBuffers(1, &gb.instances);
            }
            glBindVertexArray(gb.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
            setMeshAttributes();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
            glBindBuffer(GL_ARRAY_BUFFER, gb.instances);
            // A mat4 takes four attribute locations and a mat3 three: the model columns sit at
            // bytes 0, 16, 32 and 48 of an instance, the normal columns at 64, 76 and 88, with 100
            // bytes per instance. The divisor of 1 moves them on once per instance and not per
            // vertex.
            for (int k = 0; k < 4; k++) {
                glEnableVertexAttribArray(3 + k);
                glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * 4,
                                      reinterpret_cast<void*>(static_cast<intptr_t>(k * 16)));
                glVertexAttribDivisor(3 + k, 1);
            }
            for (int k = 0; k < 3; k++) {
                glEnableVertexAttribArray(7 + k);
                glVertexAttribPointer(7 + k, 3, GL_FLOAT, GL_FALSE, kInstanceFloats * 4,
                                      reinterpret_cast<void*>(static_cast<intptr_t>(64 + k * 12)));
                glVertexAttribDivisor(7 + k, 1);
            }
            gb.meshVbo = gm->vbo;
            // A rebuilt batch has a version above 0, so this forces the upload below after the VAO
            // was set up.
            gb.version = 0;
        } else {
            glBindVertexArray(gb.vao);
        }
        if (gb.version != b.version) {
            glBindBuffer(GL_ARRAY_BUFFER, gb.instances);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * 4), b.instances.data(),
                         GL_STATIC_DRAW);
            gb.version = b.version;
            // Taken from the uploaded data and not from the member list, so the count matches what
            // the buffer really holds: 250 floats are 10 instances.
            gb.count = static_cast<GLsizei>(b.instances.size() / kInstanceFloats);
        }
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, first, gb.count);
        stats.drawCalls++;
        stats.instances += gb.count;
        stats.triangles += static_cast<long long>(count / 3) * gb.count;
    } else {
        MeshRenderer& mr = *it.renderer;
        GpuMesh* gm = mesh(mr.mesh());
        glBindVertexArray(gm->vao);
        // One instance: the per-instance attributes are constants for this draw.
        const Mat4& model = mr.transform().localToWorld();
        // The inverse transpose keeps normals at right angles to surfaces that are stretched
        // unevenly: with x scaled by 2, a normal's x part is scaled by 0.5. The result need not
        // have length 1, as the shader normalises it.
        Mat3 nm = glm::transpose(glm::inverse(Mat3(model)));
        // The mesh's own VAO leaves locations 3 to 9 disabled, and for disabled attributes GL uses
        // these constant values for every vertex. Like the instance data they go in column by
        // column.
        for (int k = 0; k < 4; k++) glVertexAttrib4fv(3 + k, &model[k][0]);
        for (int k = 0; k < 3; k++) glVertexAttrib3fv(7 + k, &nm[k][0]);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
        stats.drawCalls++;
        stats.instances++;
        stats.triangles += count / 3;
    }
}

// Draws with the effects program, blending and texture that the caller has set up. The buffer is
// refilled for each draw; one particle is 6 vertices of 9 floats, so 54 floats count as 2
// triangles.
void GlGpu::drawFx(const std::vector<float>& verts, const Image*, bool, RenderStats& stats) {
    if (verts.empty()) return;
    glBindVertexArray(m_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_fxVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * 4), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / kFxStride));
    stats.drawCalls++;
    stats.triangles += static_cast<long long>(verts.size() / kFxStride / 3);
}

// Stretches the smaller scene over the window; an unscaled scene is already there and only the
// viewport is set. Only colour is copied, so the window's depth does not hold the scene's.
void GlGpu::endScene() {
    if (m_scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_sceneW, m_sceneH, 0, 0, m_w, m_h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, m_w, m_h);
}

// Draws the quads in list order at window resolution. All vertices are uploaded once and each run
// is drawn by its offset, so changing image or clip costs a draw call but no new upload.
void GlGpu::drawOverlay(const UIDrawList& list, RenderStats& stats) {
    if (list.quads.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_w, m_h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setBlend(true, false);
    glUseProgram(m_ui);
    glUniform2f(m_uiScreen, static_cast<float>(m_w), static_cast<float>(m_h));
    glUniform1i(m_uiTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);

    std::vector<float>& v = m_scratch;
    v.clear();
    v.reserve(list.quads.size() * 6 * kUiStride);
    for (const UIQuad& q : list.quads) {
        const float x0 = q.min.x, y0 = q.min.y, x1 = q.max.x, y1 = q.max.y;
        const float u0 = q.uvMin.x, v0 = q.uvMin.y, u1 = q.uvMax.x, v1 = q.uvMax.y;
        const Vec4& c = q.color;
        const float corner[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (int k : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {corner[k][0], corner[k][1], corner[k][2], corner[k][3], c.r, c.g, c.b, c.a});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STREAM_DRAW);

    // Runs of quads with the same image and clip rectangle go in one draw.
    size_t start = 0;
    const size_t n = list.quads.size();
    while (start < n) {
        const UIQuad& head = list.quads[start];
        // Only neighbours are merged. Gathering equal images from further along the list would
        // need fewer draws but would change which quad lies on top.
        size_t end = start + 1;
        while (end < n && list.quads[end].image == head.image && list.quads[end].clip == head.clip) end++;
        const Vec4& clip = head.clip;
        // A clip rectangle without area means no clipping, not that nothing shows.
        if (clip.z > clip.x && clip.w > clip.y) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so that partly covered pixels stay visible: from 10.4 to 20.2
            // becomes x 10 with width 11. GL counts scissor rows from the bottom, so in a window
            // 600 high y 10 with height 50 starts at 600 - 60 = 540.
            const int x = static_cast<int>(std::floor(clip.x)), y = static_cast<int>(std::floor(clip.y));
            const int w = static_cast<int>(std::ceil(clip.z)) - x, h = static_cast<int>(std::ceil(clip.w)) - y;
            glScissor(x, m_h - (y + h), std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, texture(head.image));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        stats.drawCalls++;
        start = end;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    setBlend(false, false);
}

// Reads the window's back buffer, so it has to run after the drawing and before the buffers are
// swapped, as their contents are undefined after that. Returns false before the first beginFrame,
// when there is no size yet, or on a GL error, and leaves `out` as it was.
bool GlGpu::readFrame(Image& out) {
    if (m_w <= 0 || m_h <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(static_cast<size_t>(m_w) * m_h * 4);
    glReadPixels(0, 0, m_w, m_h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out.width = m_w;
    out.height = m_h;
    out.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(m_w) * 4;
    // GL delivers the bottom row first while an Image starts at the top, so rows are copied in
    // reverse.
    for (int y = 0; y < m_h; y++) std::memcpy(&out.rgba[y * row], &raw[(m_h - 1 - y) * row], row);
    // Tells texture() that the pixels changed, in case this same image was uploaded before.
    out.version++;
    return true;
}

}  // namespace

// Needs a current GL context. On failure it returns null with the reason in `error`, and the
// half-built object frees its GL objects as it goes out of scope.
std::unique_ptr<Renderer::Gpu> Renderer::Gpu::create(std::string& error) {
    auto g = std::make_unique<GlGpu>();
    if (!g->init(error)) return nullptr;
    return g;
}

}  // namespace moat
