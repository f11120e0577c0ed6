#include "foundation/catalogue_rows.hpp"

namespace hailstone {

// Terms kept alike across rows: Korean says 클릭 for a tap (as row 15 does), Japanese タップ (row
// 15's タブ is the design's own spelling and stays); a boost is 부스트 / ブースト, the item that
// gives it 부스터 / ブースター. Rows 43 and 44 take a filled-in value at {0}.
const std::array<CatalogueRow, kCatalogueRowCount> kCatalogueRows{{
    /* 0 */ {"업그레이드", "アップグレード", "UPGRADES"},
    /* 1 */ {"퀘스트", "クエスト", "QUESTS"},
    /* 2 */ {"부스터", "ブースター", "BOOSTERS"},
    /* 3 */ {"블록 속도", "ブロック速度", "Block Speed"},
    /* 4 */ {"블록 속도 설정", "ブロックの速度を設定", "set the blocks' speed"},
    /* 5 */ {"공 데미지", "ボールダメージ", "Ball Damage"},
    /* 6 */ {"최대 공 개수", "最大ボール数", "Max Ball Num"},
    /* 7 */ {"클릭 데미지", "タップダメージ", "Tap Damage"},
    /* 8 */ {"공 속도", "ボール速度", "Ball Speed"},
    /* 9 */ {"발사 속도", "発射速度", "Fire Rate"},
    /* 10 */ {"오프라인 수익", "オフライン収益", "Offline Earning"},
    /* 11 */ {"보상:", "報酬：", "Reward:"},
    /* 12 */ {"완료", "達成", "COMPLETE"},
    /* 13 */ {"3레벨 달성", "レベル3以上", "Complete 3 LEVELS"},
    /* 14 */ {"블록 500개 파괴", "ブロックを500個破壊", "Destroy 500 blocks"},
    /* 15 */ {"총 클릭 데미지 7500", "タブダメージ7500", "Deal 7.500 TAP damage"},
    /* 16 */ {"부스터 5회 사용", "ブースターを5回使用", "Use 5 BOOSTERS"},
    /* 17 */
    {"레이저로 블록 150개 파괴", "レーザーでブロックを150個破壊", "Destroy 150 blocks with lasers"},
    /* 18 */ {"블록 3000개 파괴", "ブロックを3000個破壊", "Destroy 3000 blocks"},
    // Row 19's quest counts five level-ups, as its Japanese and English say; the design's Korean
    // repeated row 13's "3", sending Korean players after the wrong goal.
    /* 19 */ {"5레벨 달성", "レベル5以上", "Complete 5 LEVELS"},
    /* 20 */ {"보스 15마리 처치", "ボスを15体撃破", "Destroy 15 BOSSES"},
    /* 21 */ {"클릭 데미지 20레벨", "タップダメージ レベル20", "TAP DAMAGE level 20"},
    /* 22 */ {"퍼펙트 웨이브 100회", "パーフェクトウェーブ100回", "Do 100 PERFECT WAVE"},
    /* 23 */ {"레벨 업!", "レベルアップ！", "LEVEL UP!"},
    /* 24 */ {"보너스 보상", "ボーナス報酬", "Bonus reward"},
    /* 25 */ {"받기", "受け取る", "COLLECT"},
    /* 26 */ {"2배 받기", "報酬2倍", "DOUBLE"},
    /* 27 */
    {"첫 번째 레벨에 오신 것을 환영합니다 :)", "最初のレベルへようこそ :)",
     "Welcome to the first level :)"},
    /* 28 */
    {"터치해서 조준하고 발사하거나 블록을 눌러 터뜨리세요\n"
     "능력치를 업그레이드하고 <b>부스터</b>를 사용해 더 높은 레벨에 도전하세요\n"
     "블록이 바닥에 닿지 않게 하세요!",
     "タッチで狙って発射、またはブロックをタップして壊そう\n"
     "ステータスを強化して<b>ブースター</b>を使い、さらに上のレベルを目指そう\n"
     "ブロックを一番下まで行かせないで！",
     "Touch to aim and shoot or Tap on the blocks to pop them\n"
     "Upgrade your stats and use<b> BOOSTERS</ b > to reach higher levels\n"
     "Don't let the blocks to reach the bottom!"},
    /* 29 */ {"돈 받기", "お金をゲット", "Collect Money"},
    /* 30 */ {"엄청난 돈을 받으세요", "大量のお金がもらえる", "get a huge amount of money"},
    /* 31 */ {"수익 5배", "収益5倍", "Penta earnings"},
    /* 32 */ {"2분 동안 수익 5배", "2分間 収益が5倍", "get 5x more money for 2 minutes"},
    /* 33 */ {"클릭 부스터", "タップブースター", "Tap Booster"},
    /* 34 */ {"1분 동안 클릭 데미지 5배", "1分間 タップダメージ5倍", "5x tap damage for 1min"},
    /* 35 */ {"설정", "設定", "SETTINGS"},
    /* 36 */ {"사운드 켜짐", "サウンド オン", "SOUND ON"},
    /* 37 */ {"사운드 꺼짐", "サウンド オフ", "SOUND OFF"},
    /* 38 */ {"언어", "言語", "LANGUAGE"},
    /* 39 */ {"일시정지 중", "一時停止中", "PAUSED"},
    /* 40 */ {"배경 바꾸기", "背景を変える", "CHANGE BACKGROUND"},
    /* 41 */ {"다음 웨이브", "次のウェーブ", "NEXT WAVE"},
    /* 42 */ {"숫자 표시", "数字の表示", "NUMBER FORMAT"},
    /* 43 */ {"오프라인 시간: {0}", "離れていた時間：{0}", "Away for {0}"},
    /* 44 */ {"{0}분치 수익 지급", "{0}分間の収益を獲得", "{0} minutes credited"},
    /* 45 */ {"12시간 한도에 도달했어요", "上限の12時間に達しました", "12-hour limit reached"},
    /* 46 */ {"통계", "統計", "STATISTICS"},
    /* 47 */ {"광고", "広告", "Ads"},
    /* 48 */
    {"게임을 종료하시겠습니까?", "ゲームを終了しますか？", "Do you want to exit the game?"},
    /* 49 */ {"예", "はい", "Yes"},
    /* 50 */ {"아니요", "いいえ", "No"},
    /* 51 */ {"포인트가 바닥났어요", "ポイントがなくなりました", "You ran out of points"},
    /* 52 */ {"다시 도전", "もう一度挑戦", "TRY AGAIN"},
    /* 53 */ {"오프라인 수익", "オフライン収益", "OFFLINE INCOME"},
    /* 54 */ {"오 예!!", "ありがと!", "OH  YEAH!"},
    /* 55 */ {"2배 받기", "報酬2倍", "DOUBLE"},
    /* 56 */ {"부스트 활성화", "ブーストが有効になりました", "Boost activated"},
    /* 57 */ {"보상 획득", "報酬を獲得しました", "Reward Collected"},
    /* 58 */ {"부스트 활성화", "ブーストが有効になりました", "Boost activated"},
    /* 59 */ {"클릭 부스트 활성화", "タップブーストが有効になりました", "Tap boost activated"},
    /* 60 */ {"닫기", "閉じる", "CLOSE"},
    /* 61 */ {" 수집", " 獲得", " collected"},
}};

} // namespace hailstone
