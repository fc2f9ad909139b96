// Source of the precompiled header shared by the test programs of a folder.
