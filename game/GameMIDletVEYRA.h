#pragma once
// The game's MIDlet: it makes the game canvas on the first start and passes the life-cycle calls
// on to it.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Display.h"

namespace j2me {

class n;

class GameMIDletVEYRA : public MIDlet {
public:
    GameMIDletVEYRA();
    ~GameMIDletVEYRA() override;

    void startApp() override;
    void destroyApp(bool unconditional) override;
    void pauseApp() override;
    virtual void digest(DigestContext& d);

#define VP_GAMEMIDLETVEYRA_FIELDS(X) X(Ref<n>, a, nullptr)
    VP_DECLARE_ROOT_FIELDS(VP_GAMEMIDLETVEYRA_FIELDS)
};

} // namespace j2me
