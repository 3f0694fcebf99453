% RCPSP/max: activities with start-to-start minimum and maximum time lags and renewable
% resources; minimise the end of the project. Reads the .dzn files of veskgen-batch:
%   minizinc --solver gecode /usr/share/veskgen/rcpsp-max.mzn net.dzn
%
% A relation (i, j, lag) is start[j] >= start[i] + lag: a minimum time lag when lag >= 0,
% a maximum time lag of -lag from j back to i when it is negative. Every activity starts at
% 0 or later and occupies demand[i, k] units of resource k during [start, start + duration);
% at no instant may the units in use exceed the capacity. UNSATISFIABLE: no schedule exists
% (a positive cycle of the time lags, or resources that cannot be met within them).

include "cumulative.mzn";

int: n_activities;
int: n_resources;
% No optimal schedule of a feasible instance ends later: the sum over the activities of the
% largest of 0, the duration and the lags out of it.
int: horizon;

set of int: Activity = 1..n_activities;
set of int: Resource = 1..n_resources;

array[Activity] of int: duration;
array[Activity, Resource] of int: demand;
array[Resource] of int: capacity;
array[int, 1..3] of int: relation;  % rows from, to, lag

array[Activity] of var 0..horizon: start;
var 0..horizon: project_end;

constraint forall (r in index_set_1of2(relation)) (
  start[relation[r, 2]] >= start[relation[r, 1]] + relation[r, 3]
);
constraint forall (i in Activity) (start[i] + duration[i] <= project_end);
% An activity of duration 0 holds nothing at any instant; a solver's cumulative may still charge
% its demand at its start, so it is left out.
constraint forall (k in Resource) (
  let { set of int: Busy = {i | i in Activity where duration[i] > 0} } in
  cumulative([start[i] | i in Busy], [duration[i] | i in Busy], [demand[i, k] | i in Busy],
             capacity[k])
);

% Earliest start first, each at its smallest value: without resources the first schedule is the
% earliest-start one, already optimal.
solve :: int_search(start, smallest, indomain_min) minimize project_end;

output ["project_end = \(project_end);\nstart = \(start);\n"];
