#include "foundation/labels.hpp"

namespace hailstone {

namespace {

// One line per label: name, Korean, Japanese, English. Names are "area.what"; keep each area's
// lines together and add new ones at the end of their area. A text may hold {0}, {1} ... that code
// fills in (see FillIn), so word order can differ per language.
constexpr Label kLabels[] = {
    // The shell: exit dialog, settings panel, language choice.
    {"settings.language.device", "자동", "自動", "DEVICE"},
    {"settings.language.korean", "한국어", "한국어", "한국어"},
    {"settings.language.japanese", "日本語", "日本語", "日本語"},
    {"settings.language.english", "English", "English", "English"},
    {"settings.sound", "사운드", "サウンド", "SOUND"},

    // The top bar, the upgrade cells and the field. The English captions are the game's own
    // composed texts; the others say the same in their language.
    {"level.caption", "레벨 {0}", "レベル {0}", "LEVEL  {0}"},
    // Korean reads the level as the top bar does ("레벨 12"), word first.
    {"upgrades.level", "레벨 {0}", "レベル{0}", "{0} lv"},
    {"upgrades.max", "최대", "最大", "MAX"},
    {"upgrades.ballSpeed", "{0} m/s", "{0} m/s", "{0} m/s"},
    {"upgrades.fireRate", "초당 {0}발", "毎秒{0}発", "{0} /sec"},
    {"field.boss", "보스", "ボス", "BOSS"},
    {"field.perfect.0", "퍼펙트!", "パーフェクト！", "PERFECT!"},
    {"field.perfect.1", "대단해요!", "すごい！", "AWESOME!"},
    {"field.perfect.2", "완벽해요!", "完璧！", "FLAWLESS!"},

    // The first-session guide, one card a lesson, and the game-over panel's advice.
    {"guide.aim", "필드를 길게 눌러 대포를 조준하세요",
     "フィールドを長押しして大砲の狙いを定めよう",
     "Hold your finger on the field to aim the cannon"},
    {"guide.tap", "블록을 눌러 직접 부숴 보세요", "ブロックをタップして直接壊そう",
     "Tap a block to hit it yourself"},
    {"guide.bottom", "블록이 바닥에 닿으면 바의 10분의 1을 잃어요. 아래쪽 블록부터 누르세요!",
     "ブロックが下まで届くとバーが10分の1減ります。下のブロックから先にタップ！",
     "A block that reaches the bottom costs a tenth of the bar. Tap the low ones first!"},
    {"guide.upgrade", "▼ 금색 버튼은 지금 살 수 있어요. 업그레이드하세요!",
     "▼ 金色のボタンはいま買えます。アップグレードしよう！",
     "▼ A gold button is one you can afford: buy that upgrade!"},
    {"guide.bar", "▲ 블록을 부수면 위의 바가 차요. 가득 차면 다음 레벨!",
     "▲ ブロックを壊すと上のバーがたまります。満タンで次のレベルへ！",
     "▲ Broken blocks fill the bar above. Fill it for the next level!"},
    {"gameover.reason", "블록이 바닥에 닿아 바가 비었어요. {0}\u00a0/\u00a0{1}부터 다시 시작해요.",
     "ブロックが下まで届いてバーが空になりました。{0}\u00a0/\u00a0{1}から再開します。",
     "Blocks reached the bottom and emptied the bar. You go on from {0}\u00a0/\u00a0{1}."},
    {"gameover.help", "바닥에 가까운 블록을 먼저 누르고, 금색으로 빛나는 업그레이드를 사세요.",
     "下に近いブロックを先にタップして、金色に光るアップグレードを買おう。",
     "Tap the blocks near the bottom first, and buy the upgrade that shines gold."},

    // Quests and offline earnings.
    {"quests.locked", "레벨 {0}에서 열려요", "レベル{0}で解放", "Unlocks at level {0}"},
    {"quests.reward.boost", "2분 동안 수익 5배", "2分間 収益5倍", "5x income for 2 min"},
    {"quests.reward.badge", "달성 배지", "達成バッジ", "Achievement badge"},
    {"offline.duration.hoursMinutes", "{0}시간 {1}분", "{0}時間{1}分", "{0} h {1} min"},
    {"offline.duration.minutes", "{0}분", "{0}分", "{0} min"},

    // Rewarded offers.
    {"offers.watch", "광고 보기", "動画を見る", "WATCH"},
    {"offers.seconds_left", "{0}초 남음", "残り{0}秒", "{0} s left"},
    {"offers.running.income", "수익 5배 {0}초", "収益5倍 {0}秒", "5x money {0}s"},
    {"offers.running.tap", "클릭 5배 {0}초", "タップ5倍 {0}秒", "5x tap {0}s"},

    // Statistics, number formats and display settings.
    {"settings.numbers", "숫자 표시", "数字の表示", "NUMBERS"},
    {"settings.numbers.short", "축약 1.23K", "短縮 1.23K", "SHORT 1.23K"},
    {"settings.numbers.scientific", "지수 1.23e6", "指数 1.23e6", "SCIENTIFIC 1.23e6"},
    {"settings.numbers.local", "만·억 123만", "万・億 123万", "LOCAL"},
    {"settings.frameCap", "최대 프레임", "FPS上限", "FRAME CAP"},
    {"settings.frameCap.value", "{0} FPS", "{0} FPS", "{0} FPS"},
    {"settings.effects", "효과 줄이기", "エフェクト軽減", "FEWER EFFECTS"},
    {"settings.on", "켜짐", "オン", "ON"},
    {"settings.off", "꺼짐", "オフ", "OFF"},
    {"settings.volume", "음량", "音量", "VOLUME"},
    {"settings.music", "음악", "音楽", "MUSIC"},
    {"settings.statistics", "통계", "統計", "STATISTICS"},
    {"settings.saveFile", "저장 파일", "セーブデータ", "SAVE FILE"},
    {"settings.exportSave", "내보내기", "書き出し", "EXPORT"},
    {"settings.importSave", "가져오기", "読み込み", "IMPORT"},
    {"stats.title", "통계", "統計", "STATISTICS"},
    {"stats.blocksByBall", "공으로 부순 블록", "ボールで壊したブロック", "Blocks broken by balls"},
    {"stats.blocksByLaser", "레이저로 부순 블록", "レーザーで壊したブロック",
     "Blocks broken by lasers"},
    {"stats.blocksByTap", "클릭으로 부순 블록", "タップで壊したブロック", "Blocks broken by taps"},
    {"stats.damage", "입힌 데미지", "与えたダメージ", "Damage dealt"},
    {"stats.moneyOnline", "플레이로 번 돈", "プレイで稼いだお金", "Money earned playing"},
    {"stats.moneyOffline", "오프라인으로 번 돈", "オフラインで稼いだお金", "Money earned offline"},
    {"stats.bosses", "물리친 보스", "倒したボス", "Bosses beaten"},
    {"stats.perfectWaves", "퍼펙트 웨이브", "パーフェクトウェーブ", "Perfect waves"},
    {"stats.videos", "시청한 광고", "視聴した動画", "Videos watched"},
    {"stats.highestLevel", "최고 레벨", "最高レベル", "Highest level"},
    {"stats.gameOvers", "게임 오버 횟수", "ゲームオーバー回数", "Game overs"},
    {"stats.timePlayed", "플레이 시간", "プレイ時間", "Time played"},
    {"stats.timeAway", "오프라인 보상 시간", "オフライン報酬の時間", "Time away paid for"},
    {"stats.hoursMinutes", "{0}시간 {1}분", "{0}時間{1}分", "{0} h {1} min"},
};

} // namespace

std::span<const Label> AllLabels() {
    return kLabels;
}

const Label* FindLabel(std::string_view name) {
    for (const Label& label : kLabels) {
        if (label.name == name) {
            return &label;
        }
    }
    return nullptr;
}

} // namespace hailstone
