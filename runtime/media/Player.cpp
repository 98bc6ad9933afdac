#include "runtime/media/Player.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Scheduler.h"
#include "runtime/media/SoundOutput.h"

#include <algorithm>

namespace j2me {

namespace {

SoundOutput* installedOutput = nullptr;

// The player whose sound the output plays or last played. Only compared, never dereferenced;
// a player that goes away clears it so a later object at the same address cannot match.
Player* currentPlayer = nullptr;
SoundStart currentStart;

bool contains(const Ref<String>& text, std::u16string_view part) {
    return text && text->text().find(part) != std::u16string::npos;
}

bool beginsWithRiff(const std::vector<uint8_t>& data) {
    return data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "RIFF");
}

} // namespace

void setSoundOutput(SoundOutput* output) {
    installedOutput = output;
}

SoundOutput& soundOutput() {
    static PlayingFlagOutput playingFlag;
    return installedOutput != nullptr ? *installedOutput : playingFlag;
}

Player* playerOfOutput() {
    return currentPlayer;
}

void setPlayerOfOutput(Player* player) {
    currentPlayer = player;
}

SoundStart soundStartOfOutput() {
    return currentStart;
}

void setSoundStartOfOutput(SoundStart start) {
    currentStart = start;
}

Player::Player() : volumeControl(make<VolumeControl>()) {}

Player::~Player() {
    // The sound goes on: the output holds its own copy.
    if (currentPlayer == this) {
        currentPlayer = nullptr;
    }
}

bool Player::isCurrent() const {
    return currentPlayer == this;
}

void Player::start() {
    if (state == CLOSED) {
        raise("java.lang.IllegalStateException", "closed player");
    }
    soundOutput().play(data, kind, loopCount);
    currentPlayer = this;
    currentStart = {scheduler().clockNow, loopCount};
    state = STARTED;
}

void Player::stop() {
    if (state != STARTED) {
        return;
    }
    if (isCurrent()) {
        soundOutput().stopMusic();
    }
    state = PREFETCHED;
}

void Player::close() {
    if (state == STARTED && isCurrent()) {
        soundOutput().stopMusic();
    }
    state = CLOSED;
}

int32_t Player::getState() {
    // A sound that ended or was displaced by another player's reads as stopped.
    if (state == STARTED && (!isCurrent() || !soundOutput().isMusicPlaying())) {
        state = PREFETCHED;
    }
    return state;
}

Ref<Control> Player::getControl(Ref<String> type) {
    if (contains(type, u"VolumeControl")) {
        return volumeControl;
    }
    return nullptr;
}

Ref<Player> Manager::createPlayer(Ref<InputStream> stream, Ref<String> type) {
    if (!stream) {
        throwNullPointer();
    }
    Ref<Player> player = make<Player>();
    for (int32_t byte = stream->read(); byte >= 0; byte = stream->read()) {
        player->data.push_back(static_cast<uint8_t>(byte));
    }
    player->kind = beginsWithRiff(player->data) || contains(type, u"wav") ? 1 : 0;
    return player;
}

} // namespace j2me
