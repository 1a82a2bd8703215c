#!/usr/bin/env bash
echo "not yet: the window is still being built"
