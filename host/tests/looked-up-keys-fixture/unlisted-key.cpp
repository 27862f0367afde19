// A source that looks up a key the list leaves out. The key quoted in this comment,
// "a_commented_key_string", is no lookup, nor is the one in the block below.
/* "a_blocked_key_string" */
const wchar_t* const unlistedKey = L"a_key_no_list_holds_string";
const char* const notAKey = "an_element_name";
