/*
 * Turns JSON into a serialized pb::Body and back; RC4 is symmetric, so both directions make the
 * same cipher call.
 */
#include "net/Envelope.h"

#include "android/body.pb.h"
#include "app/BuildSettings.h"
#include "net/CryptoHelper.h"

namespace envelope {

std::string seal(const std::string& json) {
    pb::Body body;
    body.set_secret("");
    body.set_content(CryptoHelper::cryptRC4(json, build_settings::kMessageKey));
    return body.SerializeAsString();
}

std::optional<std::string> open(const std::string& bytes) {
    pb::Body body;
    // Partial parsing accepts a message that lacks required fields, so IsInitialized has to check
    // for them.
    if (!body.ParsePartialFromString(bytes) || !body.IsInitialized()) return std::nullopt;
    return CryptoHelper::cryptRC4(body.content(), build_settings::kMessageKey);
}

}  // namespace envelope
