-- Alarm database of the dispatcher's workstation: the tables the settings test looks for and the two
-- stored functions the alarm writer calls. Run it once on an empty database:
--     psql -h <host> -U <user> -d kavlo -f journal/database/alarms_schema.sql
-- Running it again keeps the data.

create table if not exists names (
    id serial primary key,
    name text not null unique
);

create table if not exists alarms (
    id bigserial primary key,
    name_id integer not null references names (id),
    class integer not null,
    value integer not null,
    start_time timestamp not null,
    end_time timestamp,
    text text not null default '',
    -- one row per alarm interval: a later change of the same interval updates it
    unique (name_id, class, start_time)
);

create table if not exists groups (
    id serial primary key,
    name text not null unique
);

create table if not exists group_link (
    group_id integer not null references groups (id) on delete cascade,
    name_id integer not null references names (id) on delete cascade,
    primary key (group_id, name_id)
);

create table if not exists params (
    key text primary key,
    value text
);

-- The id of a lift name, added when missing.
create or replace function add_name(p_name text) returns integer
language plpgsql as $$
declare
    result integer;
begin
    insert into names (name) values (p_name) on conflict (name) do nothing;
    select id into result from names where name = p_name;
    return result;
end;
$$;

-- Records one alarm change: a new interval is added, a known one (same name, class and start) takes the
-- new value, end and text. Sending the same change twice leaves one row.
create or replace function add_alarm(p_name text, p_class integer, p_value integer, p_start timestamp,
                                     p_end timestamp, p_text text) returns bigint
language plpgsql as $$
declare
    result bigint;
begin
    insert into alarms (name_id, class, value, start_time, end_time, text)
    values (add_name(p_name), p_class, p_value, p_start, p_end, coalesce(p_text, ''))
    on conflict (name_id, class, start_time)
    do update set value = excluded.value, end_time = excluded.end_time, text = excluded.text
    returning id into result;
    return result;
end;
$$;
