#pragma once

#include <string>

namespace server {

// Secrets for the ids that the server hands out, which it can check without keeping them: each is a random salt and
// a digest of the id and the salt under the server's own key. So an id whose place was given to another can still
// be proven by its holder alone when it comes back. The key is kept in the server's
// folder, readable by its owner alone.
class IdSecrets {
public:
    // Reads the key, or makes it on the first start or when it is damaged.
    explicit IdSecrets(const std::string& folder);

    // False when there was no key to be had: then no secret can be checked.
    bool canCheck() const { return !m_key.empty(); }
    // Empty when it cannot be made.
    std::string make(const std::string& id) const;
    bool proves(const std::string& secret, const std::string& id) const;
    // Whether the secret has the form of those that it makes, under this key or one before it.
    static bool isOfItsMaking(const std::string& secret);

private:
    std::string digest(const std::string& id, const std::string& salt) const;

    std::string m_key;
};

}  // namespace server
