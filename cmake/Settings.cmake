# What a publisher sets for a release, with -DBRANNOCH_<NAME>=value. The values here are for development only.
set(settings_text "")
function(brannoch_setting name constant default help)
    set(BRANNOCH_${name} "${default}" CACHE STRING "${help}")
    set(settings_text "${settings_text}inline constexpr char ${constant}[] = R\"~(${BRANNOCH_${name}})~\";\n" PARENT_SCOPE)
endfunction()

brannoch_setting(SAVE_PASSPHRASE kSavePassphrase "dev-only-savepass" "Passphrase of the save database, 17 characters")
brannoch_setting(MESSAGE_KEY kMessageKey "dev-only-msg-key" "Key of the server messages, 16 characters")
brannoch_setting(DATA_KEY kDataKey "dev-only-datakey" "Key of enciphered data tables, 16 characters")
brannoch_setting(DATA_KEY_DIGITS kDataKeyDigits "q#Wz!mK+r@" "The ten characters that stand in the data key for the digits 0 to 9")
brannoch_setting(SERVER_CHINA kServerChina "https://china.brannoch.invalid" "Base address of the Chinese server")
brannoch_setting(SERVER_INTERNATIONAL kServerInternational "https://world.brannoch.invalid" "Base address of the international server")
brannoch_setting(SERVER_DEVELOPMENT kServerDevelopment "https://dev.brannoch.invalid" "Base address of the development server")
brannoch_setting(COMMUNITY_LINK kCommunityLink "" "The players' community page")
brannoch_setting(COMMUNITY_LINK_CHINESE kCommunityLinkChinese "" "The Chinese players' community page")
brannoch_setting(STORE_LINK kStoreLink "" "The game's store page")
brannoch_setting(SEQUEL_LINK kSequelLink "" "The sequel's store page")
brannoch_setting(CHANNEL_STORE_LINKS kChannelStoreLinks "8006= 27= 32=" "Channels with a store page of their own, or none: channel=link, separated by blanks")
brannoch_setting(CHANNEL_SEQUEL_LINKS kChannelSequelLinks "" "The same for the sequel")
brannoch_setting(SUPPORT_NUMBER kSupportNumber "" "The customer service's contact number")
brannoch_setting(SUPPORT_EMAIL kSupportEmail "" "The customer service's e-mail address")
brannoch_setting(GROUP_NUMBER kGroupNumber "" "The number of the players' chat group")
brannoch_setting(PRIVACY_LINK kPrivacyLink "" "The privacy agreement")
brannoch_setting(ANALYTICS_KEY kAnalyticsKey "" "The analytics service's app key")
brannoch_setting(PROBE_URL kProbeUrl "https://example.com" "A public host that tells whether the wider internet can be reached")

file(CONFIGURE OUTPUT ${GENERATED_DIR}/app/BuildSettings.h @ONLY CONTENT
"#pragma once

// Generated from cmake/Settings.cmake.
namespace build_settings {
inline constexpr char kVersion[] = \"@PROJECT_VERSION@\";
@settings_text@}  // namespace build_settings
")
