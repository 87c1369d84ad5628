// The base library: small helpers that are not about the book (UTF-8 and UTF-16, checksums,
// restoring state on every way out) and the small vocabularies several layers share (keys,
// scroll actions, dialog controls, character sets). Everything else builds on it.
//
// Owns: the headers of this folder. Uses the standard library, and zlib for the checksums.
// Never includes another folder of the tree, so any layer may include it.
//
// Errors: the conversions report bad input in their result (an empty optional with the
// offset of the first bad byte, or false); nothing here throws or prints, because the caller
// knows what the text was and how to say what is wrong with it.
#pragma once

#include "base/CharSet.h"
#include "base/Checksum.h"
#include "base/Controls.h"
#include "base/Input.h"
#include "base/OnExit.h"
#include "base/Utf.h"
