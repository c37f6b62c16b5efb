zarvo_add_test(core.bloc SOURCES bloc_test.cpp)
zarvo_add_test(core.guarded_by SOURCES guarded_by_test.cpp)
zarvo_add_test(core.next_emission SOURCES next_emission_test.cpp)
