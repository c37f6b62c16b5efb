zarvo_add_test(core.bloc SOURCES bloc_test.cpp)
zarvo_add_test(core.guarded_by SOURCES guarded_by_test.cpp)
zarvo_add_test(core.run_use_case SOURCES run_use_case_test.cpp)
zarvo_add_test(core.next_emission SOURCES next_emission_test.cpp)
