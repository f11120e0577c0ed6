/*
 * Checks on each frame whether the next wave is due, builds it and adds its blocks to the shared
 * list. OnFrame calls StartNewWave, which sets averageHp and then runs Spawn or BossWave; both
 * read that average and leave the new root in prevWaveCenter for the next height test. Changes to
 * blocks go along with a step of blocksChanges. The tutorial and the background fade run as
 * routines beside this, and firstLaunch holds waves back until the tutorial ends.
 */
#include "playfield/game_manager.hpp"

#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/physics/rigid_body.hpp"
#include "foundation/saturating.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"
#include "playfield/block.hpp"
#include "playfield/boss_progression.hpp"
#include "playfield/laser.hpp"
#include "playfield/move_down.hpp"
#include "shooter/player.hpp"

#include <algorithm>

namespace hailstone {

Ref<GameManager> GameManager::_instance;

namespace {

constexpr Vec2 kWaveOrigin{0.0f, 8.0f};
constexpr float kWaveDueHeight = -8.0f;
constexpr float kTutorialSeconds = 8.0f;
constexpr int kMinWaveMembers = 52;
constexpr int kMemberBoundEnd = 120;
// Must not exceed the cells GetBlockPosition can draw, x from -3 to 4 and y from -3 to 9: on a
// full grid its search for a free cell would never end.
constexpr std::size_t kGridCells = 8 * 13;

bool IsOccupied(const std::vector<Vec2>& pos, Vec2 cell) {
    return std::find(pos.begin(), pos.end(), cell) != pos.end();
}

void SetBackgroundAlpha(GameObject* bg, float alpha) {
    if (bg == nullptr) {
        return;
    }
    if (auto* sprite = bg->GetComponent<SpriteRenderer>()) {
        sprite->color = Color{1.0f, 1.0f, 1.0f, alpha};
    }
}

} // namespace

void GameManager::OnCreate() {
    shared::GameManager::OnCreate();
    _instance = RefTo<GameManager>();
}

void GameManager::OnStart() {
    Scene& scene = GetScene();
    scene.targetFrameRate = 300;
    if (auto* shown = bg.Get()) {
        if (auto* sprite = shown->GetComponent<SpriteRenderer>(); sprite && !bgs.empty()) {
            // Drawn even when the player's pick replaces it, so the random numbers of the game
            // that follows are the same either way.
            sprite->sprite = bgs.at(
                static_cast<std::size_t>(scene.random.Range(0, static_cast<int>(bgs.size()))));
            if (scene.preferences.HasKey(saved_keys::kBackground)) {
                const auto picked = static_cast<std::size_t>(
                    LoadSavedInt(scene.preferences, saved_keys::kBackground));
                // A negative saved number becomes a huge unsigned one, so this single test rejects
                // both ends and the random picture stays.
                if (picked < bgs.size()) {
                    sprite->sprite = bgs[picked];
                }
            }
        }
    }
    blocks.clear();
    ++blocksChanges;
    firstLaunch = true;
    // The key is stored as the tutorial begins, so it is shown once per installation.
    if (!scene.preferences.HasKey(saved_keys::kFirstLaunch)) {
        scene.preferences.SetInt(saved_keys::kFirstLaunch, 1);
        StartRoutine(FirstLaunch());
    } else {
        firstLaunch = false;
    }
}

void GameManager::OnFrame() {
    const float dt = GetScene().time.deltaTime;
    boostTime -= dt;
    tapBoostTime -= dt;
    StartNewWave();
}

// Below level 10 ball damage has no effect; from there on it bounds the level's curve to 4 to 40
// times the damage. Level 30 with damage 5: 155 + 24 * 24 = 731, capped at 200, and the level
// steps add 45 + 40, giving 285.
int64_t GameManager::AverageHpFor(int32_t level, const Decimal& ballDamage) {
    // Every step in single precision where the game computes in it, truncated where it enters an
    // integer; the steps are kept in separate float variables so nothing is widened or fused.
    // The truncations and products are wide where a level or a damage in range takes them past
    // 32 bits (the square of the level passes at level 46,347, forty times the damage at
    // 53,687,092): the average then keeps growing with both instead of wrapping to a negative
    // number. Below those marks every step is what it is in 32 bits.
    const int32_t L = level;
    float fa = 5.0f * static_cast<float>(L);
    fa = fa + 5.0f;
    int64_t a = TruncateSaturated<int64_t>(fa);
    if (L >= 10) {
        const float lm6 = static_cast<float>(L - 6);
        const float fq = lm6 * lm6;
        const int64_t q = TruncateSaturated<int64_t>(fq);
        const int64_t s = a + q;
        const int64_t d = TruncateSaturated32(ballDamage);
        const auto lo = static_cast<float>(4 * d);
        const auto hi = static_cast<float>(40 * d);
        float clamped = static_cast<float>(s);
        if (clamped < lo) {
            clamped = lo;
        } else if (clamped > hi) {
            clamped = hi;
        }
        a = TruncateSaturated<int64_t>(clamped);
    }
    return a + 45LL * (L / 30) + 20LL * (L / 15);
}

void GameManager::StartNewWave() {
    if (firstLaunch) {
        return;
    }
    // Entries of blocks that went away with their group keep the list from being empty, so the
    // height test has to bring on the next wave then.
    if (!blocks.empty()) {
        const GameObject* root = prevWaveCenter.Get();
        if (root == nullptr || !(root->Position().y < kWaveDueHeight)) {
            return;
        }
    }
    const LevelBar* levelBar = LevelBar::_instance.Get();
    const Statistics* wallet = Statistics::_instance.Get();
    averageHp = AverageHpFor(levelBar != nullptr ? levelBar->level : 0,
                             wallet != nullptr ? wallet->ballDamage : Decimal(0));
    const int32_t w = waveNum;
    waveNum = w + 1;
    // w counts the waves before this one, so w = 3, 8 and 13 bring a boss: the 4th, 9th and 14th
    // wave.
    if ((w + 2) % 5 == 0) {
        BossWave();
    } else {
        Spawn();
    }
}

void GameManager::Spawn() {
    Scene& scene = GetScene();
    if (auto* bar = bossProgress.Get()) {
        bar->SetActive(false);
    }
    GameObject& group = scene.CreateObject("WaveGroup");
    group.SetPosition(kWaveOrigin);
    // One kinematic body carries every member's collider down the field.
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.AddComponent<MoveDown>();
    prevWaveCenter = group.SelfRef();

    std::vector<Vec2> pos;
    for (int i = 0;; ++i) {
        // The bound is drawn afresh on each pass, not once per wave: passes 0 to 51 cannot stop on
        // it, and from 52 on the chance of stopping rises with i.
        const int n = scene.random.Range(kMinWaveMembers, kMemberBoundEnd);
        // A wave never holds more members than the grid has cells.
        if (i >= n || pos.size() >= kGridCells) {
            break;
        }
        const float A = static_cast<float>(averageHp);
        // Adds 0.1 hit points per member index to both ends of the range: with averageHp 100,
        // member 10 draws between 21 and 151, and the fraction is cut off.
        float c = static_cast<float>(i) * 0.5f;
        c = c * 0.2f;
        float lowHp = 0.2f * A;
        lowHp = c + lowHp;
        float highHp = 1.5f * A;
        highHp = c + highHp;
        const auto hp = static_cast<int64_t>(scene.random.Range(lowHp, highHp));

        // k runs from 0 to 99: the 79 values above 20 give the ordinary block, the 17 from 4 to 20
        // another kind, and 0 to 3 the laser.
        const int k = scene.random.Range(0, 100);
        const Scene::Template* recipe = &laser;
        if (k > 20) {
            recipe = &blocksToSpawn.at(0);
        } else if (k >= 4) {
            const int j = scene.random.Range(1, static_cast<int>(blocksToSpawn.size()));
            recipe = &blocksToSpawn.at(static_cast<std::size_t>(j));
        }
        GameObject& member = scene.Instantiate(*recipe);
        member.SetParent(group.SelfRef(), true);
        member.SetLocalScale({0.55f, 0.55f});
        if (k <= 3) {
            member.SetLocalScale({0.5f, 0.5f});
            const int m = scene.random.Range(0, 100);
            // A quarter of the lasers turn vertical. OnCreateSetting shows the matching face
            // itself and Laser::OnStart reads the same flag, so the face is right in either order.
            if (m <= 24) {
                if (auto* beam = member.GetComponent<Laser>()) {
                    beam->OnCreateSetting(true);
                }
            }
        }
        member.SetLocalPosition(GetBlockPosition(pos));
        if (auto* block = member.GetComponent<Block>()) {
            // Has to be in place before the block copies hp into maxHp ahead of its first frame.
            block->hp = Decimal(hp);
        }
        // Lasers stay off the list, so a field with only lasers left counts as empty and the next
        // wave comes at once.
        if (member.GetComponent<Laser>() == nullptr) {
            blocks.push_back(member.SelfRef());
            ++blocksChanges;
        }
    }
}

Vec2 GameManager::GetBlockPosition(std::vector<Vec2>& pos) {
    Random& random = GetScene().random;
    Vec2 cell;
    do {
        const int x = random.Range(-3, 5);
        const int y = random.Range(-3, 10);
        cell = Vec2{static_cast<float>(x), static_cast<float>(y)};
    } while (IsOccupied(pos, cell));
    pos.push_back(cell);
    return CellPosition(cell);
}

Vec2 GameManager::CellPosition(Vec2 cell) {
    // Cell (-3, -3) lands at (-2.31, -2.01) and cell (4, 9) at (2.38, 6.03); the shift roughly
    // centres the eight columns on the group.
    float localX = 0.67f * cell.x;
    localX = localX - 0.3f;
    const float localY = 0.67f * cell.y;
    return Vec2{localX, localY};
}

void GameManager::BossWave() {
    Scene& scene = GetScene();
    GameObject* bar = bossProgress.Get();
    if (bar != nullptr) {
        // Showing the bar starts its wait for the boss map; its 0.15 s delay leaves time for the
        // hit points handed out below.
        bar->SetActive(true);
    }
    const int j = scene.random.Range(0, static_cast<int>(blockMaps.size()));
    GameObject& map = scene.Instantiate(blockMaps.at(static_cast<std::size_t>(j)));
    map.SetPosition(kWaveOrigin);
    if (bar != nullptr) {
        if (auto* progression = bar->GetComponent<BossProgression>()) {
            progression->bossHolder = map.SelfRef();
        }
    }
    prevWaveCenter = map.SelfRef();
    const float A = static_cast<float>(averageHp);
    const float lowHp = 0.6f * A;
    const float highHp = 0.8f * A;
    for (Block* block : map.GetComponentsInChildren<Block>(false)) {
        // BossModifier multiplies the copied value later: averageHp 100 draws between 60 and 80
        // here, and a multiplier of 5 makes that 300 to 400.
        block->hp = Decimal(static_cast<int64_t>(scene.random.Range(lowHp, highHp)));
        blocks.push_back(block->Object().SelfRef());
        ++blocksChanges;
    }
}

Routine GameManager::FirstLaunch() {
    if (auto* message = tutorialMsg.Get()) {
        message->SetActive(true);
    }
    co_await WaitSeconds{kTutorialSeconds};
    if (auto* message = tutorialMsg.Get()) {
        message->SetActive(false);
    }
    // OnStart leaves the flag set on a first launch, so this is what lets StartNewWave begin.
    firstLaunch = false;
}

void GameManager::ChangeBg() {
    StartRoutine(FadeBg());
}

Routine GameManager::FadeBg() {
    float t = 1.0f;
    std::string shownName;
    if (auto* shown = bg.Get()) {
        if (auto* sprite = shown->GetComponent<SpriteRenderer>()) {
            shownName = sprite->sprite;
        }
    }
    while (t > 0.0f) {
        // t falls by one per game second, so the fade-out lasts about 1 s; the fade-in carries on
        // from the same t.
        t = t - GetScene().time.deltaTime;
        SetBackgroundAlpha(bg.Get(), t);
        co_await WaitNextFrame{};
    }
    Random& random = GetScene().random;
    std::string picture;
    // Ends only if some entry of bgs differs in name from the picture shown.
    do {
        picture = bgs.at(static_cast<std::size_t>(random.Range(0, static_cast<int>(bgs.size()))));
    } while (picture == shownName);
    // The player's pick is kept for the next start.
    const auto place = std::find(bgs.begin(), bgs.end(), picture) - bgs.begin();
    GetScene().preferences.SetInt(saved_keys::kBackground, static_cast<int32_t>(place));
    if (auto* shown = bg.Get()) {
        if (auto* sprite = shown->GetComponent<SpriteRenderer>()) {
            sprite->sprite = picture;
        }
    }
    while (t < 1.0f) {
        t = t + GetScene().time.deltaTime;
        SetBackgroundAlpha(bg.Get(), t);
        co_await WaitNextFrame{};
    }
}

void GameManager::DestroyAllBlocks() {
    // The loop walks the list itself, so nothing DestroyBlock sets off may add or remove entries
    // meanwhile.
    for (const Ref<GameObject>& entry : blocks) {
        if (GameObject* object = entry.Get()) {
            if (auto* block = object->GetComponent<Block>()) {
                block->DestroyBlock();
            }
        }
    }
    // With the list empty, StartNewWave no longer waits for the old root to descend.
    blocks.clear();
    ++blocksChanges;
}

void GameManager::Pause(bool pause) {
    isPaused = pause;
    if (pause) {
        // Balls are called back on pausing only; resuming just clears the flag.
        if (auto* player = Player::_instance.Get()) {
            player->BallsReturn();
        }
    }
}

} // namespace hailstone
