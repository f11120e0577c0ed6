#include "frontend/quad_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace hailstone {

namespace {

// Clamps first, so that a channel above 1 saturates instead of wrapping in the byte; 0.5 gives
// 127.5, which rounds to 128.
Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_FPoint At(const ScreenQuad& quad, float s, float t) {
    const Vec2 p = quad.origin + quad.across * s + quad.up * t;
    return {p.x, p.y};
}

} // namespace

SDL_Color ToSdlColor(Color color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

void QuadPainter::Submit(SDL_Texture* texture) {
    if (texture != nullptr) {
        // Triangles carry their own tint; a copy's tint left on the texture must not add to it.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void QuadPainter::Draw(const Picture& picture, const ScreenQuad& quad, Color color, float fill,
                       FillAxis axis) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (picture.texture == nullptr || color.a <= 0.0f || fill <= 0.0f) {
        return;
    }
    const SDL_Color tint = ToSdlColor(color);
    const float width = quad.across.Length();
    const float height = quad.up.Length();
    if (width < 0.01f || height < 0.01f) {
        return;
    }
    // Grid lines across and up, as fractions of the quad and of the texture.
    std::array<float, 4> s{0, 0, 1, 1}; // without corners only the middle cell has area
    std::array<float, 4> u{0, 0, 1, 1};
    std::array<float, 4> t = s;
    std::array<float, 4> v = u;
    if (picture.corner > 0) {
        const float cornerPixels = picture.corner * std::min(width, height);
        const float cs = std::min(0.5f, cornerPixels / width);
        const float ct = std::min(0.5f, cornerPixels / height);
        const float c = std::min(0.5f, picture.corner);
        s = {0, cs, 1 - cs, 1};
        t = {0, ct, 1 - ct, 1};
        u = {0, c, 1 - c, 1};
        v = u;
    }
    // The fill cuts the grid at `fill`; texture coordinates follow the cut linearly inside the
    // cell it falls in.
    auto& cutAt = axis == FillAxis::Across ? s : t;
    auto& cutTexture = axis == FillAxis::Across ? u : v;
    for (int i = 1; i < 4; ++i) {
        if (cutAt[i] > fill) {
            const float within =
                cutAt[i] == cutAt[i - 1] ? 0 : (fill - cutAt[i - 1]) / (cutAt[i] - cutAt[i - 1]);
            cutTexture[i] = cutTexture[i - 1] + (cutTexture[i] - cutTexture[i - 1]) * within;
            cutAt[i] = fill;
            for (int k = i + 1; k < 4; ++k) {
                cutAt[k] = cutAt[i];
                cutTexture[k] = cutTexture[i];
            }
            break;
        }
    }
    if (quad.across.y == 0 && quad.up.x == 0 && quad.across.x > 0 && quad.up.y < 0) {
        // Upright and unflipped, the common case: plain copies, far cheaper than triangles for
        // the software renderer.
        SDL_SetTextureColorMod(picture.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(picture.texture, tint.a);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (s[column + 1] <= s[column] || t[row + 1] <= t[row]) {
                    continue;
                }
                // Whole pixels, so that neighbouring cells share their edges: fractional edges
                // are rounded per cell and leave hairline gaps.
                const auto pixel = [](float at) { return static_cast<int>(std::lround(at)); };
                const int left = pixel(quad.origin.x + quad.across.x * s[column]);
                const int right = pixel(quad.origin.x + quad.across.x * s[column + 1]);
                const int top = pixel(quad.origin.y + quad.up.y * t[row + 1]);
                const int bottom = pixel(quad.origin.y + quad.up.y * t[row]);
                if (right <= left || bottom <= top) {
                    continue;
                }
                const SDL_Rect to{left, top, right - left, bottom - top};
                const auto texel = [](float fraction, int size) {
                    return static_cast<int>(std::lround(fraction * static_cast<float>(size)));
                };
                const int u0 = texel(u[column], picture.width);
                const int u1 = texel(u[column + 1], picture.width);
                const int v0 = texel(1.0f - v[row + 1], picture.height);
                const int v1 = texel(1.0f - v[row], picture.height);
                const SDL_Rect from{picture.left + u0, picture.top + v0, std::max(1, u1 - u0),
                                    std::max(1, v1 - v0)};
                SDL_RenderCopy(renderer_, picture.texture, &from, &to);
            }
        }
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Texture rows run top to bottom, the quad's t bottom to top.
            vertices_.push_back({At(quad, s[column], t[row]), tint,
                                 picture.TexturePoint(u[column], 1.0f - v[row])});
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (s[column + 1] <= s[column] || t[row + 1] <= t[row]) {
                continue;
            }
            const int a = base + row * 4 + column;
            indices_.insert(indices_.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
    }
    Submit(picture.texture);
}

void QuadPainter::DrawRadial(const Picture& picture, const ScreenQuad& quad, Color color,
                             float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (picture.texture == nullptr || color.a <= 0.0f || fill <= 0.0f) {
        return;
    }
    const SDL_Color tint = ToSdlColor(color);
    // A fan from the centre; each rim point lies on the rectangle's edge in the direction of its
    // angle, so the picture is cut like a clock hand sweeping over it.
    constexpr int kSegments = 48;
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSegments)));
    const auto rim = [&](float turn) {
        const float angle = turn * 2.0f * std::numbers::pi_v<float>;
        const float dx = std::sin(angle);
        const float dy = std::cos(angle);
        const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
        const float fs = 0.5f + dx * reach;
        const float ft = 0.5f + dy * reach;
        return SDL_Vertex{At(quad, fs, ft), tint, picture.TexturePoint(fs, 1.0f - ft)};
    };
    vertices_.push_back({At(quad, 0.5f, 0.5f), tint, picture.TexturePoint(0.5f, 0.5f)});
    for (int i = 0; i <= steps; ++i) {
        vertices_.push_back(rim(fill * static_cast<float>(i) / static_cast<float>(steps)));
    }
    for (int i = 1; i <= steps; ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
    }
    Submit(picture.texture);
}

void QuadPainter::DrawLine(Vec2 from, Vec2 to, float width, Color color) {
    const Vec2 direction = (to - from).Normalized();
    if (direction == Vec2{} || color.a <= 0.0f) {
        return;
    }
    const Vec2 side = Vec2{-direction.y, direction.x} * (width / 2.0f);
    const SDL_Color tint = ToSdlColor(color);
    const Vec2 corners[4] = {from - side, to - side, to + side, from + side};
    // In a shared texture, the middle of a white opaque picture: white times the tint is the tint,
    // and the line joins the run of pictures around it.
    const bool shared = solid_ != nullptr && solid_->Shared();
    const SDL_FPoint middle = shared ? solid_->TexturePoint(0.5f, 0.5f) : SDL_FPoint{0, 0};
    for (const Vec2& corner : corners) {
        vertices_.push_back({{corner.x, corner.y}, tint, middle});
    }
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Submit(shared ? solid_->texture : nullptr);
}

void QuadPainter::DrawTexture(SDL_Texture* texture, const ScreenQuad& quad, Color color) {
    if (texture == nullptr || color.a <= 0.0f) {
        return;
    }
    const SDL_Color tint = ToSdlColor(color);
    if (quad.across.y == 0 && quad.up.x == 0 && quad.across.x > 0 && quad.up.y < 0) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        // The rectangle starts at its top left, so the negative up.y is added to the bottom edge:
        // origin.y 100 and up.y -30 give a top of 70 and a height of 30.
        const SDL_FRect to{quad.origin.x, quad.origin.y + quad.up.y, quad.across.x, -quad.up.y};
        SDL_RenderCopyF(renderer_, texture, nullptr, &to);
        return;
    }
    vertices_.push_back({At(quad, 0, 0), tint, {0, 1}});
    vertices_.push_back({At(quad, 1, 0), tint, {1, 1}});
    vertices_.push_back({At(quad, 1, 1), tint, {1, 0}});
    vertices_.push_back({At(quad, 0, 1), tint, {0, 0}});
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Submit(texture);
}

} // namespace hailstone
