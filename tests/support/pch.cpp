// Compiled once so that the test programs can share its precompiled header.
