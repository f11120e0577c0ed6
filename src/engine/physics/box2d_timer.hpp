// Box2D's step times each of its phases with the system clock (its b2Timer, some 64 clock reads a
// step, about a sixth of a headless game's time) only to fill b2World::GetProfile(), which nothing
// here reads. box2d_timer.cpp defines b2Timer's three functions as no-ops instead; they take the
// place of the library's, which results never depend on:
// - with Debian's shared libbox2d the executable's definitions interpose on the library's own
//   (the library calls them through its PLT);
// - with a static Box2D (the web build) this object comes in with the physics world, before the
//   archive is searched, so the archive's b2_timer.o is never pulled in (had it been, the link
//   would fail on the doubled symbols rather than pick one quietly).
// The physics world checks once, when the first is made, that the library really calls ours.
#pragma once

namespace hailstone {

// Steps a throwaway world once (the first time only) and tells whether Box2D's step called the
// no-op timers; logs a line saying which timers are in use.
bool Box2DStepTimersReplaced();

} // namespace hailstone
