// The compilation that makes the tests' precompiled header.
