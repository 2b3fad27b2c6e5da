#pragma once

// The screen that hears how a login ended. It sets itself as the account's delegate while it is shown.
class ThirdAccDelegate {
public:
    virtual ~ThirdAccDelegate() = default;
    virtual void onThirdLogin(bool success) = 0;
    virtual void onThirdGetInfo(bool success, float value) = 0;
};
