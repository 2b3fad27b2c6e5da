#pragma once

class RoundActor;
class RoundTimeAction;

/// Shows what a task stands for. When it does so is the battle controller's business.
void playTask(const RoundTimeAction& task);

/// A fighter's last moment: a burst of blood, or the blast of a rigged corpse, while the body goes black.
void playDeathEffect(RoundActor& actor, int effectTag);
