#pragma once
// Thrown while a token stream is loaded when a token begins with something other than its marker.
// The load catches it and refuses the whole stream.

class TokenError {};
