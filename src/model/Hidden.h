#pragma once

// Marker with no members; nothing carries it.
struct Hidden {};
