// The wave director: counts the boost timers down, starts a new wave when the field needs one,
// keeps the list of live blocks, holds the pause flag and the first-launch tutorial, and
// cross-fades the background picture on request.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/vec2.hpp"
#include "engine/scene.hpp"
#include "foundation/decimal.hpp"
#include "foundation/shared/game_manager.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace hailstone {

// The pause flag and the boost timers (isPaused, boostTime, tapBoostTime) live in the shared part,
// where the folders beneath the play field reach them.
class GameManager : public shared::GameManager {
public:
    // The one wave director of the game; empty until its object is created.
    static Ref<GameManager> _instance;

    // Scene settings that no behaviour reads; kept so the scene can carry them.
    std::vector<Color> colors;
    std::vector<Color> fadeColors;

    // The listed blocks: members of ordinary waves that are not laser blocks, and the blocks of
    // boss maps. A block removes its own entry when it is destroyed by damage or reaches the
    // bottom; a block that goes away with its wave group leaves its entry behind, so entries may
    // refer to objects that are gone and still count towards the size of the list.
    std::vector<Ref<GameObject>> blocks;
    // Grows at every change the game makes to `blocks` (code that changes the list must count it
    // here), so a reader that keeps its own view of the list looks at it again only then.
    std::uint64_t blocksChanges = 0;

    // Scene settings: entry 0 is the ordinary block, entries 1 and up the other kinds (at least
    // two entries); the laser block; the boss maps (at least one). A list shorter than that makes
    // the wave fail with an error line instead of reading past its end.
    std::vector<Scene::Template> blocksToSpawn;
    Scene::Template laser;
    std::vector<Scene::Template> blockMaps;
    int32_t blocksPerWave = 0; // scene setting; the size of a wave is drawn at random instead

    int64_t averageHp = 0; // the average hit points of the current wave

    // Explosion effects, indexed by a block's ParticleNum.
    std::vector<Scene::Template> explosionPrefab;

    // The root of the most recently started wave: its wave group or its boss map.
    Ref<GameObject> prevWaveCenter;
    int32_t waveNum = 0; // waves started since the scene was loaded

    std::vector<std::string> bgs; // background pictures, at least two with different names
    Ref<GameObject> bg;           // shows one picture of bgs through its SpriteRenderer

    // The floating penalty text: clones of this recipe become children of minusTextParent (the
    // interface layer the text lives in).
    Scene::Template minusText;
    Ref<GameObject> minusTextParent;

    Ref<GameObject> bossProgress; // the boss hit-point bar, carrying BossProgression
    bool hasBackground = true;    // no behaviour reads it
    std::string square;           // scene setting; no behaviour reads it
    bool firstLaunch = false;     // true while the first-launch tutorial keeps waves back
    // Taps that hit a block since the scene was loaded; the first-session guide watches it.
    int32_t blockTaps = 0;
    Ref<GameObject> tutorialMsg;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // Starts a wave when one is due: at once when no listed block is left, otherwise when the
    // previous wave's root has descended below y = -8.
    void StartNewWave();
    // Builds an ordinary wave of at least 52 members on the 8 x 13 grid under a new wave group.
    void Spawn();
    // Draws a free grid cell, records it in `pos` and returns its local position in the group.
    Vec2 GetBlockPosition(std::vector<Vec2>& pos);
    // The local position of a grid cell in its wave group or boss map: 0.67 units apart, the
    // columns shifted 0.3 to the left.
    static Vec2 CellPosition(Vec2 cell);
    // Clones a boss map, shows the boss bar and gives every block of the map its hit points.
    void BossWave();

    // Interface controls.
    void ChangeBg();
    void DestroyAllBlocks();
    void Pause(bool pause);

    // Keeps waves back for the 8 seconds of the first-launch tutorial.
    Routine FirstLaunch();
    // Fades the background out, changes the picture and fades it back in.
    Routine FadeBg();

    // The averageHp of a wave at `level` with the whole-number ball damage taken from
    // `ballDamage`; every step in the precision the wave director uses.
    static int64_t AverageHpFor(int32_t level, const Decimal& ballDamage);
};

} // namespace hailstone
