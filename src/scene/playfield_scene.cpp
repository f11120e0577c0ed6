#include "scene/playfield_scene.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/color.hpp"
#include "engine/graphics/line_renderer.hpp"
#include "engine/graphics/particle_effect.hpp"
#include "engine/graphics/shape_names.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/tags.hpp"
#include "playfield/block.hpp"
#include "playfield/boss_modifier.hpp"
#include "playfield/boss_progression.hpp"
#include "playfield/float_away.hpp"
#include "playfield/game_manager.hpp"
#include "playfield/laser.hpp"
#include "playfield/move_down.hpp"
#include "playfield/tap_flash.hpp"
#include "scene/art_names.hpp"
#include "scene/layout.hpp"
#include "scene/panel_builders.hpp"
#include "scene/sprite_builders.hpp"
#include "scene/widget_builders.hpp"
#include "shell/lerpos.hpp"
#include "shell/rand_block.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace hailstone {

namespace {

using Template = Scene::Template;

// Drawing order on the field: background, block faces, numbers, beams and effects on top.
constexpr int kBackgroundOrder = -100;
constexpr int kBlockOrder = 10;
constexpr int kNumberOrder = 14;
constexpr int kBeamOrder = 20;
constexpr int kEffectOrder = 30;

// The look of one block kind. The border carries the tint; a dark panel inside it keeps the
// number (which takes the border's tint) readable, and the translucent wash over the panel is
// the secondary sprite.
struct BlockLook {
    std::string_view shape;
    Color color;
    Color fadeColor;         // the tint at zero hit points
    int particleNum;         // its explosion in the wave director's list
    bool randomFace = false; // wears one of the block faces, each with its own explosion
};

constexpr Color kPanelInside{0.07f, 0.08f, 0.12f, 1.0f};
// Warnings over the field: light enough to read on every background.
constexpr Color kLightRed{1.0f, 0.6f, 0.55f, 1.0f};

// The number is drawn in hundredths of the block, so the whole-number font sizes read well:
// a single digit fills half the block, and "12.3K", in the regular weight, fits across it still
// at 11 px to the em on a 360 x 640 phone.
constexpr float kNumberScale = 0.01f;
constexpr int32_t kFontOneDigit = 56;
constexpr int32_t kFontTwoDigits = 48;
constexpr int32_t kFontLong = 38;

GameObject& Child(GameObject& parent, const std::string& name, Vec2 localPosition = {},
                  Vec2 localScale = {1.0f, 1.0f}) {
    GameObject& child = parent.GetScene().CreateObject(name, parent.SelfRef());
    child.SetLocalPosition(localPosition);
    child.SetLocalScale(localScale);
    return child;
}

// The light a tapped block gives off: its shape in white over its face, growing and fading.
Template TapFlashTemplate(std::string_view shape) {
    return [shape](GameObject& object) {
        object.name = "TapFlash";
        AddSprite(object, shape, {1.0f, 1.0f, 1.0f, 0.75f}, kNumberOrder - 1);
        object.AddComponent<TapFlash>();
    };
}

Template BlockTemplate(BlockLook look) {
    return [look](GameObject& object) {
        object.name = "Block";
        object.tag = tags::kBlock;
        AddSprite(object, look.shape, look.color, kBlockOrder);
        // Solid: balls bounce off it. The block has no body of its own; the collider rides on
        // its wave group's kinematic body.
        object.AddComponent<BoxCollider>();

        GameObject& panel = Child(object, "Panel", {}, {0.84f, 0.84f});
        AddSprite(panel, look.shape, kPanelInside, kBlockOrder + 1);
        GameObject& wash = Child(object, "Wash", {}, {0.84f, 0.84f});
        AddSprite(wash, look.shape,
                  {look.color.r, look.color.g, look.color.b, Block::kSecondaryAlpha},
                  kBlockOrder + 2);
        GameObject& number = Child(object, "Number", {}, {kNumberScale, kNumberScale});
        auto& text = number.AddComponent<WorldText>();
        text.fontSize = static_cast<float>(kFontOneDigit);
        text.color = look.color;
        text.sortingOrder = kNumberOrder;
        text.bold = false;

        auto& block = object.AddComponent<Block>();
        block.font1 = kFontOneDigit;
        block.font2 = kFontTwoDigits;
        block.font3 = kFontLong;
        block.coloring = true;
        block.fadeColor = look.fadeColor;
        block.sp = wash.GetComponentRef<SpriteRenderer>();
        block.ParticleNum = look.particleNum;
        block.tapFlash = TapFlashTemplate(look.shape);
        if (look.randomFace) {
            auto& face = object.AddComponent<RandBlock>();
            face.imageArray.assign(art::kBlockFaces.begin(), art::kBlockFaces.end());
        }
    };
}

// The three block kinds: the ordinary tile, which wears one of four faces (explosions 0 to 3),
// and two rarer looks, each with its own explosion.
const BlockLook kOrdinaryLook{
    shapes::kRounded, {0.25f, 0.85f, 1.0f, 1.0f}, {1.0f, 0.25f, 0.45f, 1.0f}, 0, true};
const BlockLook kGemLook{shapes::kCircle, {0.55f, 1.0f, 0.35f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, 4};
const BlockLook kCrateLook{shapes::kSquare, {1.0f, 0.6f, 0.2f, 1.0f}, {0.8f, 0.4f, 1.0f, 1.0f}, 5};
// Boss blocks stand out in red and gold.
const BlockLook kBossLook{shapes::kRounded, {1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f}, 6};

Template ExplosionTemplate(Color color, int count, std::string_view particle = shapes::kCircle) {
    return [color, count, particle](GameObject& object) {
        object.name = "Explosion";
        auto& burst = object.AddComponent<ParticleEffect>();
        burst.sprite = std::string(particle);
        burst.color = color;
        burst.count = count;
        burst.lifetime = 0.6f; // gone well before the effect object's 1 s removal
        burst.speed = 2.5f;
        burst.size = particle == shapes::kCircle ? 0.12f : 0.17f; // shapes need room to read
        burst.playOnEnable = true;
        PlayWhenShown(object, art::kBreakClip, 0.45f);
    };
}

// Laser blocks: a ring face for a horizontal beam, a disc for a vertical one, with a bar across
// the face that shows the beam's direction.
const std::vector<std::string> kLaserFaces{std::string(shapes::kRing),
                                           std::string(shapes::kCircle)};
constexpr Color kLaserColor{0.3f, 1.0f, 0.95f, 1.0f};
// The beam collider's base size. Along the beam it is stretched by 40 x the half-length and
// shrunk by the laser's scale of 0.5, so 0.1 makes it exactly as long as the drawn line; across
// the beam it stays 0.05 world units, enough to touch every block whose centre lies in the row.
constexpr float kBeamBase = 0.1f;

Template LaserTemplate() {
    return [](GameObject& object) {
        object.name = "Laser";
        object.tag = tags::kLaser;
        AddSprite(object, kLaserFaces[0], kLaserColor, kBlockOrder);
        // Balls pass through the laser block; the overlap fires it.
        object.AddComponent<BoxCollider>().SetTrigger(true);
        auto& sound = object.AddComponent<AudioSource>();
        sound.clip = art::kLaserClip;

        auto& line = object.AddComponent<LineRenderer>();
        line.useWorldSpace = true;
        line.width = 0.12f;
        line.color = kLaserColor;
        line.sortingOrder = kBeamOrder;

        GameObject& effect = Child(object, "BeamEffect");
        AddSprite(effect, shapes::kPill, {1.0f, 1.0f, 1.0f, 0.9f}, kBlockOrder + 1, {0.8f, 0.22f});
        auto& sparks = effect.AddComponent<ParticleEffect>();
        sparks.color = kLaserColor;
        sparks.count = 16;
        sparks.playOnEnable = false; // only when the laser fires

        GameObject& beam = Child(object, "Beam", {}, {0.0f, 1.0f});
        beam.tag = tags::kMerge;
        auto& beamCollider = beam.AddComponent<BoxCollider>();
        beamCollider.SetSize({kBeamBase, kBeamBase});
        beamCollider.SetTrigger(true);

        auto& laser = object.AddComponent<Laser>();
        laser.BoomImage = kLaserFaces;
        laser.sp1 = object.GetComponentRef<SpriteRenderer>();
        laser.lineRenderer = object.GetComponentRef<LineRenderer>();
        laser.collider = beam.SelfRef();
        laser.Fxrot = effect.SelfRef();
        laser.particle = effect.GetComponentRef<ParticleEffect>();
    };
}

// A boss block of the map at a grid cell of the wave grid, optionally multiplied.
struct BossCell {
    int x;
    int y;
    float scale;
    int32_t multiplier; // 1: no BossModifier
};

// Boss maps descend like waves (a kinematic body and MoveDown of their own), so a boss that is
// not beaten in time reaches the bottom and costs progress, and a beaten boss pays the
// perfect-wave bonus.
Template BossMapTemplate(std::string name, std::vector<BossCell> cells) {
    return [name = std::move(name), cells = std::move(cells)](GameObject& map) {
        map.name = name;
        map.AddComponent<RigidBody>().type = BodyType::Kinematic;
        map.AddComponent<MoveDown>();
        const Template block = BlockTemplate(kBossLook);
        for (const BossCell& cell : cells) {
            GameObject& member = map.GetScene().Instantiate(block, map.SelfRef());
            member.SetLocalPosition(GameManager::CellPosition(
                Vec2{static_cast<float>(cell.x), static_cast<float>(cell.y)}));
            member.SetLocalScale({cell.scale, cell.scale});
            if (cell.multiplier != 1) {
                member.AddComponent<BossModifier>().multiplier = cell.multiplier;
            }
        }
    };
}

// "Fortress": a wall of 18 blocks guarding two triple-strength cores.
std::vector<BossCell> FortressCells() {
    std::vector<BossCell> cells;
    for (int x = -3; x <= 4; ++x) {
        cells.push_back({x, -2, 0.55f, 1});
    }
    for (int x = -2; x <= 3; ++x) {
        if (x == 0 || x == 1) {
            cells.push_back({x, 0, 0.62f, 3});
        } else {
            cells.push_back({x, 0, 0.55f, 1});
        }
    }
    for (int x = -1; x <= 2; ++x) {
        cells.push_back({x, 2, 0.55f, 1});
    }
    return cells;
}

// "Diamond": a ring of blocks around one large core worth five.
std::vector<BossCell> DiamondCells() {
    return {{0, -3, 0.55f, 1}, {-1, -2, 0.55f, 1}, {1, -2, 0.55f, 1}, {-2, -1, 0.55f, 1},
            {2, -1, 0.55f, 1}, {-3, 0, 0.55f, 1},  {3, 0, 0.55f, 1},  {-2, 1, 0.55f, 1},
            {2, 1, 0.55f, 1},  {-1, 2, 0.55f, 1},  {1, 2, 0.55f, 1},  {0, 3, 0.55f, 1},
            {0, 0, 1.1f, 5}};
}

// The shown amount is the second world text; the first is the title, our label `title` in the
// language of the moment the text appears.
Template PerfectWaveTemplate(std::string title, Color color) {
    return [title = std::move(title), color](GameObject& object) {
        object.name = "PerfectWave";
        auto& fade = object.AddComponent<FloatAway>();
        fade.lifetime = 1.6f; // long enough to read the amount
        fade.riseSpeed = 0.6f;
        GameObject& heading = Child(object, "Title", {0.0f, 0.45f});
        auto& titleText = heading.AddComponent<WorldText>();
        titleText.text = LabelText(title);
        titleText.fontSize = 0.55f;
        titleText.color = color;
        titleText.sortingOrder = kEffectOrder;
        GameObject& amount = Child(object, "Amount", {0.0f, -0.25f});
        auto& amountText = amount.AddComponent<WorldText>();
        amountText.fontSize = 0.45f;
        amountText.color = Color::White();
        amountText.sortingOrder = kEffectOrder;
        auto& burst = object.AddComponent<ParticleEffect>();
        burst.color = color;
        burst.count = 40;
        burst.speed = 4.0f;
    };
}

// The penalty text floats up from just above the bottom zone and fades within a second.
Template PenaltyTextTemplate() {
    return [](GameObject& object) {
        object.name = "PenaltyText";
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta({300.0f, 80.0f});
        auto& text = object.AddComponent<UiText>();
        text.text = "-10%"; // a block that gets through costs a tenth of the level's requirement
        text.fontSize = 64.0f;
        text.color = kLightRed;
        auto& fade = object.AddComponent<FloatAway>();
        fade.lifetime = 1.0f;
        fade.riseSpeed = 120.0f;
        object.SetActive(false); // the template is inactive; the block activates each clone
    };
}

void AddWall(Scene& scene, GameObject& gameRoot, const std::string& name, Vec2 position,
             Vec2 size) {
    GameObject& wall = scene.CreateObject(name, gameRoot.SelfRef());
    wall.SetPosition(position);
    wall.AddComponent<RigidBody>().type = BodyType::Static;
    wall.AddComponent<BoxCollider>().SetSize(size);
}

} // namespace

void BuildPlayfieldScene(Scene& scene, GameObject& gameRoot, GameObject& canvas) {
    using namespace layout;

    // Background: from below the view to where waves enter, so a screen taller than 9:16 (the
    // camera keeps the bottom edge and shows more sky) shows no edge.
    GameObject& background = scene.CreateObject("Background", gameRoot.SelfRef());
    const float backgroundBottom = kFieldBottom - 1.5f;
    const float backgroundTop = 14.0f;
    background.SetPosition({0.0f, (backgroundBottom + backgroundTop) / 2.0f});
    AddSprite(background, art::kBackgrounds[0], Color::White(), kBackgroundOrder,
              {kFieldWidth + 0.4f, backgroundTop - backgroundBottom});
    // A soft shade where the waves come into view, just under the top bar: how high that is
    // depends on the screen's height (the camera keeps the bottom edge), from y = 3.3 on the
    // shortest screens to 4.5 on the tallest.
    GameObject& shade = scene.CreateObject("EntryShade", gameRoot.SelfRef());
    AddSprite(shade, shapes::kGlow, {1.0f, 1.0f, 1.0f, 0.18f}, kBackgroundOrder + 1,
              {kFieldWidth * 1.6f, 0.9f});
    auto& place = shade.AddComponent<Lerpos>();
    place.min = 3.3f;
    place.max = 4.5f;

    // Side walls reach far above the view, so balls stay in the field while waves enter; the top
    // wall closes the view, so every ball comes back down.
    const float wallHeight = 40.0f;
    const float sideX = kFieldRight + kWallThickness / 2.0f;
    AddWall(scene, gameRoot, "LeftWall", {-sideX, 0.0f}, {kWallThickness, wallHeight});
    AddWall(scene, gameRoot, "RightWall", {sideX, 0.0f}, {kWallThickness, wallHeight});
    AddWall(scene, gameRoot, "TopWall", {0.0f, kFieldTop + kWallThickness / 2.0f},
            {kFieldWidth + 2.0f * kWallThickness, kWallThickness});

    // The bottom zone: from the field's bottom edge up to the interface band, 2 units thick so no
    // falling ball crosses it unseen.
    GameObject& bottom = scene.CreateObject("BottomZone", gameRoot.SelfRef());
    bottom.tag = tags::kBoundary;
    const float zoneHeight = kBottomZoneY - kFieldBottom;
    bottom.SetPosition({0.0f, kBottomZoneY - zoneHeight / 2.0f});
    bottom.AddComponent<RigidBody>().type = BodyType::Static;
    auto& zone = bottom.AddComponent<BoxCollider>();
    zone.SetSize({kFieldWidth + 2.0f * kWallThickness, zoneHeight});
    zone.SetTrigger(true);

    // Tutorial: the catalogue's first-launch hint, over the empty field, on a card like the
    // guide's that follows it. Its three lines take six at most (Japanese, on the narrowest
    // screens).
    const auto [tutorial, tutorialText] = MakeHintCard(
        scene, "TutorialMessage", canvas, {0.5f, 0.5f}, {0.0f, 120.0f}, {1000.0f, 340.0f});
    tutorial.SetActive(false);
    constexpr int kTutorialRow = 28;
    // Regular type, so the row's bold word stands out.
    AddCatalogueText(tutorialText, {kTutorialRow}, 44.0f, Color::White()).bold = false;

    // The penalty texts appear about 140 to 167 canvas units above the bottom zone's screen
    // height, spread across the middle of the field.
    const float zoneCanvasY = (kBottomZoneY - kFieldBottom) / (2.0f * kCameraSize) * kCanvasHeight;
    GameObject& penaltyLayer = AnchoredWidget(scene, "PenaltyLayer", canvas, {0.5f, 0.0f},
                                              {0.0f, zoneCanvasY}, {0.0f, 0.0f});

    // The boss bar: a strip of its own just under the top bar, "BOSS" on its left, so it neither
    // lies in the top bar nor over the blocks below.
    GameObject& bossBar = AnchoredWidget(scene, "BossBar", canvas, {0.5f, 1.0f},
                                         {0.0f, -kTopBarHeight - layout::kBossStripHeight / 2},
                                         {layout::kCanvasWidth, layout::kBossStripHeight});
    AddImage(bossBar, {0.15f, 0.05f, 0.08f, 1.0f}, shapes::kSquare);
    constexpr float kLabelWidth = 220.0f;
    GameObject& bossLabel = CornerWidget(scene, "BossLabel", bossBar, {24.0f, 0.0f},
                                         {kLabelWidth, layout::kBossStripHeight});
    AddCatalogueText(bossLabel, {-1, "field.boss"}, layout::kSmallFont + 4.0f, kLightRed,
                     TextAlignment::Left);
    GameObject& bossFill = CornerWidget(
        scene, "BossBarFill", bossBar, {kLabelWidth + 40.0f, 16.0f},
        {layout::kCanvasWidth - kLabelWidth - 80.0f, layout::kBossStripHeight - 32.0f});
    auto& bar = bossFill.AddComponent<Slider>();
    bar.minValue = 0.0f;
    bar.maxValue = 1.0f;
    bar.interactable = false;
    bar.backgroundColor = {0.30f, 0.10f, 0.14f, 1.0f};
    bar.fillColor = kBossLook.color;
    auto& progression = bossBar.AddComponent<BossProgression>();
    progression.fillImage = bar.RefTo<Slider>();
    bossBar.SetActive(false); // shown for boss waves only

    GameObject& director = scene.CreateObject("GameManager", gameRoot.SelfRef());
    auto& gm = director.AddComponent<GameManager>();
    gm.colors = {kOrdinaryLook.color, kGemLook.color, kCrateLook.color};
    gm.fadeColors = {kOrdinaryLook.fadeColor, kGemLook.fadeColor, kCrateLook.fadeColor};
    gm.blocksToSpawn = {BlockTemplate(kOrdinaryLook), BlockTemplate(kGemLook),
                        BlockTemplate(kCrateLook)};
    gm.laser = LaserTemplate();
    gm.blockMaps = {BossMapTemplate("FortressBoss", FortressCells()),
                    BossMapTemplate("DiamondBoss", DiamondCells())};
    gm.blocksPerWave = 61; // the mean size of a drawn wave; nothing reads it
    // Entries 0 to 3 go with the ordinary block's four faces (soft, round, cut, sharp).
    gm.explosionPrefab = {ExplosionTemplate(kOrdinaryLook.color, 18, shapes::kRounded),
                          ExplosionTemplate(kOrdinaryLook.color, 18, shapes::kCircle),
                          ExplosionTemplate(kOrdinaryLook.color, 16, art::kShard),
                          ExplosionTemplate(kOrdinaryLook.color, 16, art::kSpark),
                          ExplosionTemplate(kGemLook.color, 18),
                          ExplosionTemplate(kCrateLook.color, 18, shapes::kSquare),
                          ExplosionTemplate(kBossLook.color, 32, art::kSpark)};
    static_assert(art::kBackgrounds.size() == saved_ranges::kLastBackground + 1,
                  "the stored background's range names every background");
    gm.bgs.assign(art::kBackgrounds.begin(), art::kBackgrounds.end());
    gm.bg = background.SelfRef();
    gm.minusText = PenaltyTextTemplate();
    gm.minusTextParent = penaltyLayer.SelfRef();
    gm.bossProgress = bossBar.SelfRef();
    gm.square = shapes::kSquare;
    gm.tutorialMsg = tutorial.SelfRef();

    const std::array<std::pair<const char*, Color>, MoveDown::kPerfectWaveTemplates> perfectWaves{{
        {"field.perfect.0", {1.0f, 0.85f, 0.2f, 1.0f}},
        {"field.perfect.1", {0.4f, 1.0f, 0.6f, 1.0f}},
        {"field.perfect.2", {0.6f, 0.7f, 1.0f, 1.0f}},
    }};
    for (int i = 0; i < MoveDown::kPerfectWaveTemplates; ++i) {
        const auto& [title, color] = perfectWaves[static_cast<std::size_t>(i)];
        scene.RegisterTemplate(MoveDown::PerfectWaveTemplateName(i),
                               PerfectWaveTemplate(title, color));
    }
}

} // namespace hailstone
