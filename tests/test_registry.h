// Registry values for tests: the stand-in's store on Linux, Wine's real registry on
// Windows, both below HKEY_CURRENT_USER.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

void SetTestValue(const std::string& keyPath, const std::string& name, DWORD type,
                  const std::vector<unsigned char>& bytes);
void SetTestDword(const std::string& keyPath, const std::string& name, DWORD value);
// Removes a key made by SetTestValue, with everything below it.
void DeleteTestKey(const std::string& keyPath);
