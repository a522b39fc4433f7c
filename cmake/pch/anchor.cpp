// A target that only makes a precompiled header for others to reuse needs one source.
