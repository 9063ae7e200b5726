// The global allocation operators (filled in with the block heap).
