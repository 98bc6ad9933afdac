/*
 * Holds the one pointer through which the game's menu reaches the host's options, with a shared
 * object that has no rows standing in while it is null.
 */
#include "runtime/bridge/PortOptions.h"

namespace j2me {

namespace {

class NoPortOptions final : public PortOptions {
public:
    bool capturing() const override { return false; }
    int32_t itemCount(int32_t) const override { return 0; }
    std::string itemLabel(int32_t, int32_t) const override { return {}; }
    std::string itemValue(int32_t, int32_t) const override { return {}; }
    void change(int32_t, int32_t, int32_t) override {}
    void commit() override {}
};

NoPortOptions noOptions;
PortOptions* installed = nullptr;

} // namespace

void setPortOptions(PortOptions* options) {
    installed = options;
}

PortOptions& portOptions() {
    // Chosen anew on each call, so a reference obtained earlier does not follow a later
    // setPortOptions.
    return installed != nullptr ? *installed : noOptions;
}

} // namespace j2me
