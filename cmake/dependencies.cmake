# Every library comes from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
find_package(box2d REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(SDL2_ttf REQUIRED)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
# Tests only. Debian's cpp-httplib is a compiled library; its pkg-config flags carry the defines it
# was built with, which change the layout of its types, so they must be used as given.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Bullet's package config gives plain variables; wrap them in one target.
add_library(partyhouse_bullet INTERFACE)
target_include_directories(partyhouse_bullet SYSTEM INTERFACE "${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR}")
target_link_libraries(partyhouse_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
