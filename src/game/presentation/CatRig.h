#pragma once
// Where the parts of every cat sit, shared by the model builder and the clips. Skins change the meshes, never
// these places, so one set of clips animates every cat. The cat faces +z; its left is +x. Units: a tile is about
// one unit wide; a cat stands about 0.55 tall with its feet at y = 0.

#include <glm/vec3.hpp>

namespace pawbeat::catrig {

// Paths below the model's root, as the clips name them.
inline constexpr const char* kBody = "body";
inline constexpr const char* kHead = "body/head";
inline constexpr const char* kEarL = "body/head/earL";
inline constexpr const char* kEarR = "body/head/earR";
inline constexpr const char* kEyeL = "body/head/eyeL";
inline constexpr const char* kEyeR = "body/head/eyeR";
inline constexpr const char* kTail = "body/tail";
inline constexpr const char* kPawFL = "body/pawFL";
inline constexpr const char* kPawFR = "body/pawFR";
inline constexpr const char* kPawBL = "body/pawBL";
inline constexpr const char* kPawBR = "body/pawBR";
// Tears: hidden (scale 0) until a clip shows them.
inline constexpr const char* kTearL = "body/head/tearL";
inline constexpr const char* kTearR = "body/head/tearR";

// The body's centre: squash and spin pivot here; the feet are this far below it.
inline constexpr float kBodyHeight = 0.155f;
inline constexpr glm::vec3 kBodyPos{0.0f, kBodyHeight, 0.0f};
inline constexpr glm::vec3 kBodyRadii{0.15f, 0.135f, 0.165f};

// Relative to the body.
inline constexpr glm::vec3 kHeadPos{0.0f, 0.19f, 0.055f};
inline constexpr glm::vec3 kTailPos{0.0f, -0.02f, -0.15f};
inline constexpr glm::vec3 kPawFLPos{0.08f, -0.12f, 0.105f};
inline constexpr glm::vec3 kPawFRPos{-0.08f, -0.12f, 0.105f};
inline constexpr glm::vec3 kPawBLPos{0.092f, -0.12f, -0.075f};
inline constexpr glm::vec3 kPawBRPos{-0.092f, -0.12f, -0.075f};
inline constexpr glm::vec3 kPawRadii{0.052f, 0.036f, 0.062f};

// Relative to the head.
inline constexpr glm::vec3 kHeadRadii{0.19f, 0.165f, 0.17f};
inline constexpr glm::vec3 kEarLPos{0.102f, 0.112f, -0.01f};
inline constexpr glm::vec3 kEarRPos{-0.102f, 0.112f, -0.01f};
inline constexpr float kEarRoll = 20.0f;  // outward lean at rest, degrees
inline constexpr glm::vec3 kEyeLPos{0.072f, 0.012f, 0.146f};
inline constexpr glm::vec3 kEyeRPos{-0.072f, 0.012f, 0.146f};
inline constexpr float kEyeYaw = 18.0f;
inline constexpr glm::vec3 kTearLPos{0.088f, -0.03f, 0.152f};
inline constexpr glm::vec3 kTearRPos{-0.088f, -0.03f, 0.152f};

}  // namespace pawbeat::catrig
